# Add Task: the file dialog, the choice of files inside the torrent, and the upload that tells
# the router exactly the chosen files.
import os

import journey
from journey import JourneyFailure, wait_for


def add_torrent(j):
    router = j.start_router()
    torrent = journey.write_torrent(
        os.path.join(j.work, "Season 2.torrent"), "Season 2",
        [("S02/e01.mkv", 700000), ("S02/e02.mkv", 800000), ("S02/e01.srt", 3000),
         ("readme.txt", 100)])
    j.start_client()
    ui, screen = j.ui, j.screen
    ui.find("status bar", "Online", timeout=30)

    j.tap("push button", "Add Task")
    name_field = ui.find("text", "File name:")
    screen.tap(*ui.centre(name_field))
    screen.type(torrent)
    screen.key("Return")
    choice = ui.find("filler", "Bt Select")
    ui.find("label", "Season 2.torrent", within=choice)
    # The .mkv and .srt files come chosen, in their folder; the folder is opened from the
    # keyboard and the second episode is left out with its box, the row's first cell.
    screen.tap(*ui.centre(ui.find(None, "S02", within=choice)))
    screen.key("Right")
    episode = ui.find(None, pattern=r"^e02\.mkv, ", within=choice)
    x, y, w, h = ui.extents(episode)
    screen.tap(x + 10, y + h // 2)
    ui.find(None, pattern=r"^2 of 4 files chosen", within=choice)
    screen.shot("chosen")
    j.tap("push button", "OK", within=choice)
    ui.gone("label", "Season 2.torrent")

    choices = wait_for("the file choice to reach the router",
                       lambda: j.requests_to("fv_uploadbt.cgi?filename="), timeout=30)
    if not [r for r in j.requests_to("fv_uploadbt.cgi") if r[1] == "POST"]:
        raise JourneyFailure("the file choice came without an upload")
    chosen = choices[-1][2].split("download_type=")[1].split("&")[0]
    if chosen != "0,2":
        raise JourneyFailure(f"the router was told files {chosen!r}, not '0,2'")
    ui.find("table row", pattern=r"^Season 2, ", timeout=20)
    screen.shot("sent")


journey.run(add_torrent)
