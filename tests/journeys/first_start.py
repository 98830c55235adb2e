# First start: the wizard finds the router on the (private) network, checks the account and
# leaves the client online with the connection saved.
import os

import journey
from journey import JourneyFailure, wait_for


def first_start(j):
    router = j.start_router(settings=False)
    j.start_client()
    ui, screen = j.ui, j.screen
    ui.find("label", "Welcome to Ferrovane Wizard!")
    screen.shot("wizard-agreement")
    j.tap("check box", pattern=r"I agree|agree")
    j.tap("push button", pattern=r"^(Next|OK)$")
    account = ui.field("Account:")
    screen.tap(*ui.centre(account))
    screen.key("ctrl+a")
    screen.type("admin")
    password = ui.field("Password:")
    screen.tap(*ui.centre(password))
    screen.key("ctrl+a")
    screen.type("admin")
    screen.shot("wizard-account")
    j.tap("push button", pattern=r"^(Next|OK)$")
    ui.find("label", "Complete the setting!", timeout=40)
    screen.shot("wizard-complete")
    j.tap("push button", pattern=r"^(Finish|OK)$")
    ui.find("status bar", "Online", timeout=30)
    screen.shot("online")

    with open(os.path.join(j.data, "FVSetup.xml"), "rb") as f:
        saved = f.read().decode("utf-16", errors="replace")
    if "127.0.0.1" not in saved:
        raise JourneyFailure("FVSetup.xml does not hold the found router's address")
    wait_for("a task report to reach the router",
             lambda: j.requests_to("fv_print_status.cgi"), timeout=15)


journey.run(first_start)
