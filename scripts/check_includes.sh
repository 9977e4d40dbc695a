#!/usr/bin/env bash
# Checks every #include of the game's own headers against the layers: a folder includes only
# itself and the folders below it. An include that goes up is printed with the edge it takes and
# the check fails. Tests, benchmarks and fuzz targets may include anything.
set -euo pipefail
cd "$(dirname "$0")/.."

# folder: the folders it may include besides itself. The longest folder that fits a path wins.
layers='
engine:
platform: engine
state: engine
race: state engine
race_ui: race state engine
economy: race_ui race state engine
menus: race_ui race state engine
monetisation: race_ui race state engine
scenes/content: menus state engine
scenes: scenes/content economy menus monetisation race_ui race state engine
app: app/flow scenes/content scenes economy menus monetisation race_ui race state engine platform
app/flow: app scenes/content scenes economy menus monetisation race_ui race state engine platform
app/window: app scenes/content state engine platform
app/audio: app engine platform
tools: scenes/content state engine
'
# Only these see SDL, OpenGL and ImGui.
system_ui='app/window app/audio'

# awk reads the file names from git and each file in turn, so the count at the end is the tree's.
git ls-files '*.h' '*.cpp' '*.c' | awk -v layers="$layers" -v system_ui="$system_ui" '
function folder_of(path,    i, best) {
    best = ""
    for (i = 1; i <= n; i++)
        if (index(path, names[i] "/") == 1 && length(names[i]) > length(best)) best = names[i]
    return best
}
function check(file,    from, line, number, header, to) {
    from = folder_of(file)
    if (from == "") return
    number = 0
    while ((getline line < file) > 0) {
        number++
        if (line ~ /^[ \t]*#[ \t]*include[ \t]*"/) {
            header = line; sub(/^[^"]*"/, "", header); sub(/".*/, "", header)
            to = folder_of(header)
            if (to != "" && !((from, to) in allowed)) {
                printf "%s:%d: includes \"%s\": %s may not include %s\n", file, number, header, from, to
                failures++
            }
        } else if (line ~ /^[ \t]*#[ \t]*include[ \t]*<(SDL|GL\/|imgui)/ && !(from in sees_system)) {
            printf "%s:%d: %s: only %s see SDL, OpenGL and ImGui\n", file, number, line, system_ui
            failures++
        }
    }
    close(file)
}
BEGIN {
    split(layers, rows, "\n")
    for (r in rows) {
        if (rows[r] !~ /:/) continue
        name = rows[r]; sub(/:.*/, "", name)
        names[++n] = name
        may = rows[r]; sub(/^[^:]*:/, "", may)
        split(may, targets, " ")
        allowed[name, name] = 1
        for (t in targets) allowed[name, targets[t]] = 1
    }
    split(system_ui, ui, " ")
    for (u in ui) sees_system[ui[u]] = 1
}
{ check($0) }
END {
    if (failures) { printf "includes: %d go up a layer\n", failures; exit 1 }
    print "includes: every one goes down a layer"
}'
