#!/bin/bash
# Times the warnings of a COLLADA document of many material values that are
# not finite, each of which names its line: 2,500, 10,000 and 40,000 effects
# (1x, 4x and 16x), each with a shininess of nan (about 280 bytes an effect
# with its material). Every effect is read and warned of before the model is
# refused for its count of materials (the engine reads at most 256 from one
# file). Runs the Meshwright given and an older one side by side, and prints
# seconds and the growth of the time from one size to the next (the goal is
# linear time: at most 1.1 times the growth of the count). The newer runs
# best of three; the older runs once, and not past 600 seconds ("-" then).
#
#   bench/converter_warnings_bench.sh <path to Meshwright> <path to older Meshwright> [work directory]
set -euo pipefail
source "$(dirname "$0")/compare_assimp.sh"

older=$(realpath "${2:?usage: $0 <path to Meshwright> <path to older Meshwright> [work directory]}")
enter_work converter_warnings_bench.sh "$1" "${3:-}"

# effects <count> <file>: count effects of a shininess of nan, a material for
# each, and one triangle that the first material colours.
effects() {
    awk -v N="$1" 'BEGIN {
        print "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
        print "<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">"
        print "<library_effects>"
        for (i = 0; i < N; i++) {
            printf "<effect id=\"fx%d\"><profile_COMMON><technique sid=\"common\"><phong>\n", i
            print "<diffuse><color>0.5 0.6 0.7 1</color></diffuse>"
            print "<shininess><float>nan</float></shininess>"
            print "</phong></technique></profile_COMMON></effect>"
        }
        print "</library_effects><library_materials>"
        for (i = 0; i < N; i++) {
            printf "<material id=\"m%d\" name=\"m%d\"><instance_effect url=\"#fx%d\"/></material>\n", i, i, i
        }
        print "</library_materials>"
        print "<library_geometries><geometry id=\"tri-mesh\" name=\"tri\"><mesh>"
        print "<source id=\"tri-pos\"><float_array id=\"tri-pos-array\" count=\"9\">0 0 0 1 0 0 0 1 0</float_array><technique_common><accessor source=\"#tri-pos-array\" count=\"3\" stride=\"3\"/></technique_common></source>"
        print "<vertices id=\"tri-vtx\"><input semantic=\"POSITION\" source=\"#tri-pos\"/></vertices>"
        print "<triangles material=\"m0\" count=\"1\"><input semantic=\"VERTEX\" source=\"#tri-vtx\" offset=\"0\"/><p>0 1 2</p></triangles>"
        print "</mesh></geometry></library_geometries>"
        print "<library_visual_scenes><visual_scene id=\"scene\"><node id=\"n\" name=\"tri\"><instance_geometry url=\"#tri-mesh\"/></node></visual_scene></library_visual_scenes>"
        print "<scene><instance_visual_scene url=\"#scene\"/></scene></COLLADA>"
    }' > "$2"
}

# warned <program> <count> <file>: converts the file once and fails unless
# the program said count warnings of a shininess not finite and then refused
# the count of materials.
warned() {
    "$1" "$3" out.pwn > said.txt || true
    local said
    said=$(grep -c "of its shininess, is not finite" said.txt || true)
    [ "$said" = "$2" ] && grep -q "^The model has $2 materials" said.txt ||
        { echo "$1 said $said warnings of $2 on $3: $(tail -1 said.txt)" >&2; return 1; }
}

# once <program> <file>: the seconds of one run, "-" past 600 seconds.
once() {
    local start end status=0
    start=$(date +%s.%N)
    timeout 600 "$1" "$2" out.pwn > /dev/null 2>&1 || status=$?
    [ "$status" != 124 ] || { echo "-"; return; }
    end=$(date +%s.%N)
    calc "$end - $start"
}

# best <program> <file>: the best seconds of three runs.
best() {
    local run t least=""
    for run in 1 2 3; do
        t=$(once "$@")
        least=$(awk -v t="$t" -v b="$least" 'BEGIN { print (b == "" || t < b) ? t : b }')
    done
    echo "$least"
}

printf "%-9s %8s %12s %10s %12s\n" effects MB meshwright_s peak_MB older_s
previous="" previousCount="" first="" firstCount=""
for count in 2500 10000 40000; do
    file=effects$count.dae
    effects "$count" "$file"
    warned "$meshwright" "$count" "$file"
    ours=$(best "$meshwright" "$file")
    printf "%-9d %8.1f %12.3f %10s %12s\n" "$count" "$(calc "$(stat -c %s "$file") / 1000000")" \
        "$ours" "$(peak_mb "$meshwright" "$file" out.pwn)" "$(once "$older" "$file")"
    if [ -n "$previous" ]; then
        growth "over the previous size" "$ours" "$previous" "$count" "$previousCount" effects
    else
        first=$ours firstCount=$count
    fi
    previous=$ours previousCount=$count
done
growth "from $firstCount to $previousCount" "$previous" "$first" "$previousCount" "$firstCount" effects
