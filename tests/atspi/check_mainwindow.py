#!/usr/bin/python3
"""The main window and its dialogs as a screen reader and a keyboard user meet them: read over
AT-SPI, driven with real X key events (xdotool). Run by run-atspi.sh with the program's pid."""
import json
import os
import subprocess
import sys
import time

import pyatspi

PID = int(sys.argv[1])
FOCUS_LOG = os.environ["ATSPI_FOCUS_LOG"]
HINTS = ["< Назад", "Обновить", "Вид - значки", 'Вид - "маленькие" значки', "Вид - список", "Вид - таблица"]
PAGES = ["Браузер", "Панель Управления", "Шрифты", "Принтеры", "Недавно Запускавшиеся Файлы"]
LISTS = ["Содержимое папки", "Панель Управления", "Шрифты", "Принтеры", "Недавно Запускавшиеся Файлы"]
MESSAGE_LABELS = ["Поздравляю!", "Да в общем тут ничаго и нету :)", "здесь", "показать"]
ITEM_ROLES = ("list item", "table cell", "tree item")
VIEW_ROLES = ("list", "tree", "tree table", "table")
failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


def wait_for(probe, seconds=10.0, step=0.1):
    deadline = time.monotonic() + seconds
    while True:
        try:
            value = probe()
        except Exception:  # objects come and go while the program works
            value = None
        if value or time.monotonic() > deadline:
            return value
        time.sleep(step)


def states(obj):
    return obj.getState()


def showing(obj):
    return states(obj).contains(pyatspi.STATE_SHOWING)


def walk(root, descend_views=False):
    """Every object under root; the items of lists are left out unless asked for."""
    stack = [root]
    while stack:
        obj = stack.pop()
        if obj is None:
            continue
        yield obj
        if not descend_views and obj.getRoleName() in VIEW_ROLES:
            continue
        try:
            stack.extend(obj[i] for i in range(obj.childCount - 1, -1, -1))
        except Exception:
            pass


def find(root, name=None, role=None, only_showing=False, descend_views=False):
    for obj in walk(root, descend_views):
        try:
            if name is not None and obj.name != name:
                continue
            if role is not None and obj.getRoleName() != role:
                continue
            if only_showing and not showing(obj):
                continue
            return obj
        except Exception:
            continue
    return None


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.get_process_id() == PID:
            return app
    return None


def key(*keys):
    subprocess.run(["xdotool", "key", "--clearmodifiers", "--delay", "60", *keys], check=True)
    time.sleep(0.35)


def focus_log():
    with open(FOCUS_LOG, encoding="utf-8") as log:
        return [json.loads(line) for line in log if line.strip()]


def last_focus():
    entries = [e for e in focus_log() if e.get("event") != "listening"]
    return entries[-1] if entries else {}


def press_until_focused(predicate, keys=("Tab",), limit=40):
    for _ in range(limit):
        if predicate(last_focus()):
            return True
        before = len(focus_log())
        key(*keys)
        # Each press moves the focus: wait for the move, however slow the program is today.
        wait_for(lambda: len(focus_log()) > before, 5)
    return predicate(last_focus())


def do_action(obj, name="Press"):
    actions = obj.queryAction()
    for i in range(actions.nActions):
        if actions.getName(i).lower() == name.lower():
            return actions.doAction(i)
    raise RuntimeError("no action %s on %s" % (name, obj.name))


def top_window(app, name):
    """The showing window (frame, dialog or alert) whose name begins with name."""
    for i in range(app.childCount):
        window = app[i]
        if window is not None and window.name.startswith(name) and showing(window):
            return window
    return None


# --- The program is up, its frame readable, the focus listener listening.
app = wait_for(application, 90)
if not check(app is not None, "the program is on the accessibility bus"):
    sys.exit(1)
frame = wait_for(lambda: top_window(app, "Ombrel"), 90)
check(frame is not None and frame.getRoleName() == "frame", "the main window is a frame named Ombrel")
check(wait_for(lambda: any(e.get("event") == "listening" for e in focus_log()), 30), "the focus listener listens")
window_id = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Ombrel"], capture_output=True, text=True,
                           check=True).stdout.split()[0]


def refocus():
    """There is no window manager to give the main window the keyboard back when a dialog closes."""
    subprocess.run(["xdotool", "windowfocus", "--sync", window_id], check=True)
    time.sleep(0.4)


refocus()

# --- The toolbar: a named tool bar whose buttons are named by their hints.
toolbar = find(frame, role="tool bar")
check(toolbar is not None and toolbar.name == "Панель инструментов", "the toolbar is a tool bar named \"Панель инструментов\"")
buttons = [toolbar[i] for i in range(toolbar.childCount) if toolbar[i].getRoleName() in ("push button", "radio button", "toggle button",
                                                                                        "check box")] if toolbar else []
check([b.name for b in buttons] == HINTS, "the toolbar buttons' names are their hints: %s" % [b.name for b in buttons])

# --- The message page is not reported as showing under the notebook.
notebook = find(frame, role="page tab list")
check(notebook is not None and showing(notebook), "the notebook shows")
for text in MESSAGE_LABELS:
    label = find(frame, name=text)
    check(label is None or not showing(label), "\"%s\" of the message page is not showing under the notebook" % text)

# --- The accessible action of "Вид - таблица" switches all five lists to report.
report = find(toolbar, name="Вид - таблица")
do_action(report)
time.sleep(0.5)
check(states(report).contains(pyatspi.STATE_CHECKED), "\"Вид - таблица\" is down after its action")
tabs = [notebook[i] for i in range(notebook.childCount) if notebook[i].getRoleName() == "page tab"]
check([t.name for t in tabs] == PAGES, "the notebook's pages: %s" % [t.name for t in tabs])
for tab, list_name in zip(tabs, LISTS):
    do_action(tab)
    shown = wait_for(lambda: find(frame, name=list_name, role="tree", only_showing=True)
                     or find(frame, name=list_name, role="tree table", only_showing=True), 5)
    icons = find(frame, name=list_name, role="list", only_showing=True)
    check(shown is not None and icons is None, "page \"%s\" shows its list in report style" % tab.name)
do_action(tabs[0])
time.sleep(0.3)

# --- Arrow keys in each style focus a showing, named item of the list in sight.
check(press_until_focused(lambda e: e.get("parent") == "Содержимое папки" or e.get("name") == "Содержимое папки"),
      "Tab reaches the browser page's list")
check(last_focus().get("role") in ITEM_ROLES and last_focus().get("name"), "tabbing into the list names an item: %s" % last_focus())
for style_key, move in (("ctrl+1", "Right"), ("ctrl+2", "Right"), ("ctrl+3", "Down"), ("ctrl+4", "Down")):
    key(style_key)
    key("Home")
    for step in range(3):
        before = len(focus_log())
        key(move)
        wait_for(lambda: len(focus_log()) > before, 5)
        time.sleep(0.2)
        new = [e for e in focus_log()[before:]]
        last = new[-1] if new else {}
        check(bool(new) and all(e.get("showing") for e in new) and last.get("role") in ITEM_ROLES and last.get("name")
              and last.get("parent") == "Содержимое папки",
              "%s, %s %d: focus on a showing, named item (%s)" % (style_key, move, step + 1, last))

# --- Shift+F10 opens the context menu of the selected item, as the Menu key does.
# Popup menus are not children of the application: what the reader meets is their focused item.
key("shift+F10", "Down")
entry = last_focus()
check(entry.get("role") == "menu item" and entry.get("parentRole") == "popup menu" and entry.get("name") == "Открыть",
      "Shift+F10 opens the selected item's context menu: %s" % entry)
key("Escape")
check(wait_for(lambda: last_focus().get("parent") == "Содержимое папки", 3), "Escape closes it, back in the list")

# --- Every menu and dialog from the keyboard: F10, arrows and Enter.
dialogs = [
    (1, 1, "Чо и где?", ["Ну во-первых, программа очень проста в использовании..."]),
    (1, 2, "Запуск файлов", ['"Enter"']),
    (1, 3, "Преход назад", ['Нажатия кнопки "Backspace"']),
    (2, 1, "Чьё добро?", []),
    (2, 2, "Обратная связь", ["ombrel@example.org", "www.ombrel.example.org"]),
    (2, 3, "Что нового?", ["8. Теперь можно менять вид значков"]),
    (3, 1, "Дополнительный обзор", []),
    (3, 2, "Info Версии", ["3.5.2.7", "4"]),
    (3, 3, "Благодарности", ["И многие, многие другие..."]),
    (3, 5, "Чтоб не забыть...", []),
]
for menu_index, downs, title, texts in dialogs:
    # F10 drops the first menu down with no item chosen; Right drops the next one down with its
    # first item chosen.
    key("F10", *(["Right"] * menu_index), *(["Down"] * (downs - 1 if menu_index else downs)), "Return")
    dialog = wait_for(lambda: top_window(app, title), 15)
    if not check(dialog is not None and dialog.getRoleName() == "dialog", "the keyboard opens \"%s\"" % title):
        key("Escape", "Escape")
        continue
    labels = [obj.name for obj in walk(dialog) if obj.getRoleName() == "label"]
    description = dialog.description
    for text in texts:
        check(text in labels, "\"%s\": the label \"%s\" is readable" % (title, text))
        check(text in description, "\"%s\": its description reads \"%s\"" % (title, text))
    if title.startswith("Чтоб"):
        fields = [obj.name for obj in walk(dialog) if obj.getRoleName() in ("text", "entry")]
        check(len(fields) == 30 and set(fields) == {"Имя файла", "Для чего", "Где примерно"},
              "the notes pad's thirty fields are named by their labels: %s" % sorted(set(fields)))
    if title.startswith("Дополнительный"):
        named = {obj.name for obj in walk(dialog) if obj.getRoleName() == "list"}
        check({"Директория", "Список файлов"} <= named, "the browse dialog's lists are named: %s" % named)
        # A combo box reads as its current entry; its label is told by the labelled-by relation.
        combo = find(dialog, role="combo box")
        labels_of_combo = [r.getTarget(i).name for r in combo.getRelationSet() if r.getRelationType() == pyatspi.RELATION_LABELLED_BY
                           for i in range(r.getNTargets())] if combo else []
        check(labels_of_combo == ["Где искать:"], "the drive box is labelled \"Где искать:\": %s" % labels_of_combo)
    check(press_until_focused(lambda e: e.get("role") == "push button" and e.get("name") in ("ОК", "OK")), "Tab reaches OK in \"%s\"" % title)
    key("space")
    check(wait_for(lambda: top_window(app, title) is None, 5), "OK closes \"%s\"" % title)
    refocus()

# The indicator's submenu and the two other menus open and close.
key("F10", "Right", "Right", "Right", "Down", "Down", "Down", "Right")
submenu = wait_for(lambda: find(app, name="Отключить", only_showing=True), 5)
check(submenu is not None, "the keyboard opens the submenu \"Индикатор\"")
key("Escape", "Escape", "Escape")
key("F10", "Left")
internet = wait_for(lambda: find(app, name="Идти на сайт", only_showing=True), 5)
check(internet is not None, "the keyboard opens the menu \"Internet\"")
key("Escape", "Escape")

# --- "Скрыть": the focus goes to the window; "здесь" and "показать" work from the keyboard.
key("F10", "Down", "Down", "Down", "Return")
check(wait_for(lambda: last_focus().get("role") == "frame", 3), "after \"Скрыть\" the focus is on the window: %s" % last_focus())
for text in MESSAGE_LABELS:
    label = find(frame, name=text)
    check(label is not None and showing(label), "\"%s\" of the message page shows once the working area is hidden" % text)
check(press_until_focused(lambda e: e.get("name") == "здесь" and e.get("role") == "link"), "Tab reaches the link \"здесь\"")
key("Return")
box = wait_for(lambda: top_window(app, "URL"), 5)
check(box is not None and any("ombrel.example.org" in o.name for o in walk(box)), "Enter on \"здесь\" shows the site address")
key("Return")
check(wait_for(lambda: top_window(app, "URL") is None, 5), "Enter closes the address box")
refocus()
check(press_until_focused(lambda e: e.get("name") == "показать" and e.get("role") == "link"), "Tab reaches the link \"показать\"")
key("space")
check(wait_for(lambda: showing(notebook), 3), "Space on \"показать\" brings the working area back")
for text in MESSAGE_LABELS:
    label = find(frame, name=text)
    check(label is None or not showing(label), "\"%s\" is out of sight again" % text)

print("%d failed" % len(failures))
sys.exit(1 if failures else 0)
