# A damaged torrent is refused before it is queued; a torrent the router refuses stays visible
# with Retry and Delete; deleting it lets the next queued file go to the router.
import os
import time

import journey
from journey import JourneyFailure, wait_for


def add_file(j, path):
    ui, screen = j.ui, j.screen
    j.tap("push button", "Add Task")
    screen.tap(*ui.centre(ui.find("text", "File name:")))
    screen.type(path)
    screen.key("Return")


def choose_all(j, title):
    """OK in the file choice of the torrent named title, with the files it proposes."""
    choice = j.ui.find("filler", "Bt Select")
    j.ui.find("label", title, within=choice)
    j.tap("push button", "OK", within=choice)
    j.ui.gone("label", title)


def damaged_torrent(j):
    router = j.start_router()
    whole = journey.write_torrent(os.path.join(j.work, "whole.torrent"), "whole",
                                  [("a.mkv", 500000), ("b.mkv", 600000)])
    with open(whole, "rb") as f:
        cut = f.read()[:60]
    damaged = os.path.join(j.work, "damaged.torrent")
    with open(damaged, "wb") as f:
        f.write(cut)
    refused = journey.write_torrent(os.path.join(j.work, "refused.torrent"), "refused",
                                    [("c.mkv", 500000), ("d.mkv", 600000)])
    j.start_client()
    ui, screen = j.ui, j.screen
    ui.find("status bar", "Online", timeout=30)

    add_file(j, damaged)
    choice = ui.find("filler", "Bt Select")
    ui.find(pattern=r"Wrong Format of Bt File\.", within=choice, timeout=10)
    screen.shot("damaged-refused")
    j.tap("push button", "OK", within=choice)
    ui.gone(pattern=r"Wrong Format of Bt File\.")
    if os.path.exists(os.path.join(j.data, "FVTask.xml")):
        with open(os.path.join(j.data, "FVTask.xml"), "rb") as f:
            if b"d\x00a\x00m\x00a\x00g\x00e\x00d" in f.read():
                raise JourneyFailure("the damaged torrent was queued")

    router.control("fault service answer ACK_FAIL\nfault service only fv_uploadbt.cgi")
    add_file(j, refused)
    choose_all(j, "refused.torrent")
    ui.find("push button", "Retry", timeout=30)
    ui.find("push button", "Delete", timeout=5)
    screen.shot("refused-by-router")
    router.control("clear")

    add_file(j, whole)
    choose_all(j, "whole.torrent")
    # The refused file stays until the user acts, also across refreshes.
    time.sleep(6)
    if not ui.all("push button", "Retry"):
        raise JourneyFailure("the refusal vanished before the user acted")
    ui.find("status bar", pattern=r"refused\.torrent")
    before = len(j.requests_to("fv_uploadbt.cgi?filename="))
    j.tap("push button", "Delete")
    question = ui.all("alert")
    if question:
        j.tap("push button", pattern=r"^&?(Yes|Remove|Delete|OK)$", within=question[0])
    wait_for("the next queued file to reach the router",
             lambda: len(j.requests_to("fv_uploadbt.cgi?filename=")) > before, timeout=20)
    ui.find("table row", pattern=r"^whole, ", timeout=20)
    screen.shot("queue-moved-on")


journey.run(damaged_torrent)
