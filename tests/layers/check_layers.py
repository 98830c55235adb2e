#!/usr/bin/env python3
"""Checks that the arrows between the source folders point down only.

Each folder under src/ is one library whose CMakeLists names the libraries below it (DEPS).
A file may include headers of its own folder and of the folders its library reaches through
those DEPS, nothing else; and only the window layer includes QtWidgets. Prints each include
that breaks the rule with its place, and exits 1 when there is one.
"""
import os
import re
import sys

SRC = os.path.join(sys.argv[1] if len(sys.argv) > 1 else '.', 'src')
# fv_layer(fv_x SOURCES ... DEPS ...) or add_library + target_link_libraries(fv_x ...).
LAYER_CALL = re.compile(r'fv_layer\((\w+)\s.*?DEPS(.*?)\)|target_link_libraries\((\w+)(.*?)\)', re.S)
LIBRARY = re.compile(r'\b(fv_\w+|pelutil)\b')
INCLUDE = re.compile(r'^\s*#\s*include\s+[<"]([^>"]+)[>"]', re.M)
WIDGETS = re.compile(r'^(QtWidgets/|Q(Widget|Dialog|Label|PushButton|LineEdit|ComboBox|'
                     r'CheckBox|Application|MainWindow|SystemTrayIcon|MessageBox|Menu)\b)')
WINDOW_LAYERS = {'ui'}


def folder_of(library):
    return 'pelutil' if library == 'pelutil' else library[len('fv_'):]


def declared_arrows():
    arrows = {}
    for folder in sorted(os.listdir(SRC)):
        lists = os.path.join(SRC, folder, 'CMakeLists.txt')
        if not os.path.isfile(lists):
            continue
        text = open(lists, encoding='utf-8').read()
        below = set()
        for match in LAYER_CALL.finditer(text):
            library = match.group(1) or match.group(3)
            if library in (f'fv_{folder}', folder):
                below |= {folder_of(l) for l in LIBRARY.findall(match.group(2) or match.group(4))}
        arrows[folder] = below & set(os.listdir(SRC))
    return arrows


def reach(arrows, folder, seen=None):
    seen = set() if seen is None else seen
    for below in arrows.get(folder, ()):
        if below not in seen:
            seen.add(below)
            reach(arrows, below, seen)
    return seen


def faults():
    arrows = declared_arrows()
    folders = set(arrows)
    for folder in sorted(folders):
        allowed = reach(arrows, folder) | {folder}
        for root, _, files in os.walk(os.path.join(SRC, folder)):
            for name in sorted(files):
                if not name.endswith(('.h', '.cpp')):
                    continue
                path = os.path.join(root, name)
                text = open(path, encoding='utf-8', errors='replace').read()
                for match in INCLUDE.finditer(text):
                    header = match.group(1)
                    line = text.count('\n', 0, match.start()) + 1
                    place = f'{os.path.relpath(path, os.path.dirname(SRC))}:{line}'
                    top = header.split('/')[0]
                    if top in folders and top not in allowed:
                        yield f'{place}: {folder} includes {header}, but {folder} does not stand over {top}'
                    if folder not in WINDOW_LAYERS and WIDGETS.match(header):
                        yield f'{place}: {folder} includes {header}; only the windows use QtWidgets'


def main():
    found = list(faults())
    for fault in found:
        print(fault)
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main())
