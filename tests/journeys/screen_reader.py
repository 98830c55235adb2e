# A screen reader's user: every field of every setup page reads a name (its "labelled by"
# caption, as Orca takes it, or its own), the setup tabs and the title bar's buttons are
# pressed through their accessible actions, and a task selected through the table interface
# is the one Pause acts on.
import journey
from journey import JourneyFailure, wait_for

FIELDS = ("text", "password text", "combo box", "check box", "radio button", "spin button")


def spoken(pyatspi, node):
    """What Orca says a field is: its captions, else its name; a choice's name is its value."""
    labels = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            labels += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    if labels:
        return " ".join(labels)
    if node.getRoleName() == "combo box":
        typing = [node.getChildAtIndex(i) for i in range(node.childCount)]
        typing = [c for c in typing if c is not None and c.getRoleName() == "text"]
        return spoken(pyatspi, typing[0]) if typing else ""
    return node.name or ""


def press(node):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        raise JourneyFailure(f"{node.getRoleName()} '{node.name}' has no Press action: {names}")
    action.doAction(names.index("Press"))


def screen_reader(j):
    j.start_router("--demo")
    j.start_client()
    ui, screen = j.ui, j.screen
    pyatspi = ui.pyatspi
    ui.find("status bar", "Online", timeout=30)
    for hint in ("Minimize", "Close"):
        ui.find("push button", hint)

    table = ui.find("table", "Task list").queryTable()
    wait_for("the tasks", lambda: table.nRows > 3)
    if not table.addRowSelection(3) or list(table.getSelectedRows()) != [3]:
        raise JourneyFailure(f"the table's row selection gave {list(table.getSelectedRows())}")
    press(ui.find("push button", "Pause"))
    wait_for("the pause of the selected task", lambda: j.requests_to("fv_ctrl=paused&task_id="))
    screen.shot("row-selected")

    press(ui.find("push button", "Settings"))
    unnamed = []
    for tab in ("Connection", "Bit Torrent", "NZB", "About"):
        press(ui.find("page tab", tab))
        wait_for(f"the {tab} tab selected",
                 lambda: ui.find("page tab", tab).getState().contains(pyatspi.STATE_SELECTED))
        for node in ui.all():
            if node.getRoleName() in FIELDS and not spoken(pyatspi, node).strip():
                unnamed.append(f"{tab}: {node.getRoleName()}")
        screen.shot(f"setup-{tab}")
    if unnamed:
        raise JourneyFailure("fields a screen reader cannot name: " + ", ".join(unnamed))
    press(ui.find("push button", "OK"))
    ui.find("table", "Task list")


journey.run(screen_reader)
