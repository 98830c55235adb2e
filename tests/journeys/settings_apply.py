# Settings: a Bit Torrent value changed with quick taps on the tab and a check box (which must
# not move the window), Apply, then OK; the router has the new value.
import journey
from journey import JourneyFailure, wait_for


def settings_apply(j):
    router = j.start_router("--demo")
    j.start_client()
    ui, screen = j.ui, j.screen
    ui.find("status bar", "Online", timeout=30)
    origin = j.main_window_origin()

    j.tap("push button", "Settings")
    screen.click(*ui.centre(ui.find("page tab", "Bit Torrent")))
    field = ui.field("Global maximum connection:")
    wait_for("the router's value in the page", lambda: ui.text(field) == "240")
    # A tap and a quick click on a check box: the box ends as it was and the window stays.
    dht = ui.box_of_row("DHT network")
    screen.tap(*ui.centre(dht))
    screen.click(*ui.centre(dht))
    screen.glide(origin[0] + 600, origin[1] + 200)
    if j.main_window_origin() != origin:
        raise JourneyFailure(f"a tap moved the window from {origin} to "
                             f"{j.main_window_origin()}")
    screen.tap(*ui.centre(field))
    screen.key("ctrl+a")
    screen.type("150")
    screen.shot("changed")
    j.tap("push button", "Apply")
    wait_for("the router to take the new value", lambda: router.setting("Max_peer") == "150",
             timeout=15)
    if router.setting("Enable_dht") != "1":
        raise JourneyFailure("two taps on DHT network did not leave it on")
    j.tap("push button", "OK")
    ui.find("table", "Task list")
    screen.shot("back-to-list")
    if j.main_window_origin() != origin:
        raise JourneyFailure("the window moved while the settings were changed")


journey.run(settings_apply)
