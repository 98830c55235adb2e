# Remove: the button asks, naming the task; Yes removes it on the router and from the list.
import journey
from journey import JourneyFailure, wait_for

TASK = "Sintel.2010.1080p.mkv"


def remove_task(j):
    router = j.start_router("--demo")
    j.start_client()
    ui, screen = j.ui, j.screen
    ui.find("status bar", "Online", timeout=30)

    j.tap("table cell", TASK)
    j.tap("push button", "Remove")
    question = ui.find("alert", timeout=10)
    ui.find("label", TASK, within=question)
    screen.shot("asked")
    if j.requests_to("fv_ctrl=cancel"):
        raise JourneyFailure("the task was removed before the question was answered")
    j.tap("push button", pattern=r"^&?(Yes|Remove|OK)$", within=question)
    wait_for("the remove command to reach the router",
             lambda: j.requests_to("fv_ctrl=cancel"), timeout=15)
    ui.gone("table row", pattern="^" + TASK.replace(".", r"\."), timeout=20)
    screen.shot("removed")


journey.run(remove_task)
