# Tests that run the built programs, and what single suites need beyond the harness.

# The window suite pushes SDL events and reads its screenshots back with SDL_image.
if(TARGET test_window)
  target_link_libraries(test_window PRIVATE SDL2::SDL2 SDL2_image::SDL2_image)
  # X11 and the renderer's libraries keep allocations to process exit.
  set(VELMORA_LSAN_SUPP "${CMAKE_CURRENT_SOURCE_DIR}/lsan.supp")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${CMAKE_CURRENT_BINARY_DIR}/window_env.cmake")
  file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/window_env.cmake"
    "foreach(t IN LISTS test_window_TESTS)\n"
    "  set_tests_properties(\${t} PROPERTIES ENVIRONMENT \"LSAN_OPTIONS=suppressions=${VELMORA_LSAN_SUPP}:print_suppressions=0\")\n"
    "endforeach()\n")
endif()

# The sound suite decodes the shipped MP3 files with SDL_mixer itself.
if(TARGET test_sound)
  target_link_libraries(test_sound PRIVATE SDL2::SDL2 SDL2_mixer::SDL2_mixer)
endif()

# End to end: the executable headless.
set(VELMORA_SCRIPT_DATA "${CMAKE_CURRENT_SOURCE_DIR}/script/data")
add_test(NAME velmora.headless_frames COMMAND velmora --headless --frames 3)
add_test(NAME velmora.no_display_falls_back
         COMMAND sh -c "out=$(env -u DISPLAY -u WAYLAND_DISPLAY \"$0\" --frames 3 2>&1); rc=$?; echo \"$out\"; [ $rc -eq 0 ] && echo \"$out\" | grep -q 'running headless'"
                 $<TARGET_FILE:velmora>)
add_test(NAME velmora.script_passes
         COMMAND velmora --headless --script ${VELMORA_SCRIPT_DATA}/passing.txt)
add_test(NAME velmora.script_failure_exits_1
         COMMAND sh -c "out=$(\"$0\" --headless --script \"$1\" 2>&1); rc=$?; echo \"$out\"; [ $rc -eq 1 ] && echo \"$out\" | grep -q 'failing.txt:5: expect-text'"
                 $<TARGET_FILE:velmora> ${VELMORA_SCRIPT_DATA}/failing.txt)
add_test(NAME velmora.script_bars
         COMMAND velmora --headless --script ${VELMORA_SCRIPT_DATA}/bars.txt)
add_test(NAME velmora.script_rewards
         COMMAND velmora --headless --script ${VELMORA_SCRIPT_DATA}/rewards.txt)
add_test(NAME velmora.script_goldstore
         COMMAND velmora --headless --script ${VELMORA_SCRIPT_DATA}/goldstore.txt)
add_test(NAME velmora.script_result
         COMMAND velmora --headless --script ${VELMORA_SCRIPT_DATA}/result.txt)
add_test(NAME velmora.script_revive
         COMMAND velmora --headless --script ${VELMORA_SCRIPT_DATA}/revive.txt)
add_test(NAME velmora.script_gallery
         COMMAND velmora --headless --script ${VELMORA_SCRIPT_DATA}/gallery.txt)
add_test(NAME velmora.bad_flag_exits_2
         COMMAND sh -c "out=$(\"$0\" --frames many 2>&1); rc=$?; echo \"$out\"; [ $rc -eq 2 ] && echo \"$out\" | grep -q 'usage:'"
                 $<TARGET_FILE:velmora>)

# The data tools as programs.

# The repo's own data: every layout, animation descriptor and table under res/ reads with no problem.
add_test(NAME check_data COMMAND check-data ${CMAKE_SOURCE_DIR}/res)

# A faulty layout or animation descriptor makes check-data fail with the file, the path in the tree and the fault.
add_test(NAME check_data_reports_faults
         COMMAND sh -c [=[
out=$("$0" "$1"); status=$?
printf '%s\n' "$out"
[ "$status" -eq 1 ] && printf '%s\n' "$out" | grep -qxF 'ui/broken.json: /children/0/fontSize: expected a number' &&
  printf '%s\n' "$out" | grep -qxF 'Animation/cover.ExportJson: /movements/Animation1/loops: unknown key'
]=] $<TARGET_FILE:check-data> ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/bad-res)

# The sound generator is reproducible: one sound of each recipe file made again is the committed file, byte for
# byte (the data check compares hashes, so a generator that drifted would make every later rebuild look stale).
add_test(NAME gen_sound_reproducible
         COMMAND sh -c [=[
out="$2/gen-sound-test"; rm -rf "$out"
set -- "$1" "$out" ui bow_heavy monsterSE/boss_02_dead skill/skill_1031 shibai good_wujiang qiangdilaixi
src=$1; out=$2; shift 2
only=$(echo "$@" | tr ' ' ',')
python3 "$src/tools/gen-sound.py" --only "$only" --out "$out" >/dev/null || exit 1
for f in "$@"; do
  cmp -s "$out/sound/$f.mp3" "$src/res/sound/$f.mp3" || { echo "$f.mp3 made again differs from res/sound/$f.mp3"; exit 1; }
done
rm -rf "$out"
]=] sh ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR})

# The data check on a copy of the tree in a folder not named res: sound as it is; then with one hero
# effect file gone it names the file and the table that names it, and with one picture's source
# changed it names the picture as out of date (the sources sit beside the tree, as in the repository);
# likewise a monster's sound gone and the click's recipe changed.
add_test(NAME check_data_names_missing_and_stale_files
         COMMAND sh -c [=[
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tools" && cp -r "$1/res" "$work/data" && cp -r "$1/art" "$work/art" && cp -r "$1/tools/art" "$work/tools/art"
cp -r "$1/tools/sound" "$work/tools/sound" && cp "$1/tools/gen-sound.py" "$work/tools/"
"$0" "$work/data" >"$work/sound.txt" || { cat "$work/sound.txt"; echo "the copied tree is not sound"; exit 1; }
rm "$work/data/armature/effect/hurt_fire.json"
rm "$work/data/sound/monsterSE/monster_05_dead.mp3"
printf ' ' >>"$work/tools/sound/ui.json"
printf '
<!-- changed -->
' >>"$work/art/ui/shadow.svg"
out=$("$0" "$work/data"); status=$?
printf '%s
' "$out"
[ "$status" -eq 1 ] || { echo "expected status 1, got $status"; exit 1; }
printf '%s
' "$out" | grep -qxF "HeroProtos.json hero_101: effectsHurt.fire 'res/armature/effect/hurt_fire.json' does not exist" &&
  printf '%s
' "$out" | grep -qxF "ui/shadow.png: out of date with its sources (art.manifest.json): run tools/gen-art" &&
  printf '%s\n' "$out" | grep -qxF "sound/monsterSE/monster_05_dead.mp3: missing (listed in sound.manifest.json)" &&
  printf '%s\n' "$out" | grep -qxF "sound/ui.mp3: out of date with its sources (sound.manifest.json): run tools/gen-sound.py"
]=] $<TARGET_FILE:check-data> ${CMAKE_SOURCE_DIR})

# layout-compile writes the binary form of a good source and refuses a faulty one, writing nothing.
add_test(NAME layout_compile
         COMMAND sh -c [=[
out="$3/layout-compile-test"; rm -rf "$out"
"$0" "$1" "$out/ok.csb" || exit 1
[ -s "$out/ok.csb" ] || { echo "no output written"; exit 1; }
if "$0" "$2" "$out/bad.csb"; then echo "faulty source accepted"; exit 1; fi
[ ! -e "$out/bad.csb" ] || { echo "faulty source left output"; exit 1; }
]=] $<TARGET_FILE:layout-compile> ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/layouts/login.json
    ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/bad-res/ui/broken.json ${CMAKE_CURRENT_BINARY_DIR})

# A client script headless against velmora-devserver on free ports (tests/support/with-devserver.sh); the
# arguments after the script are the helper's options and then the server's own.
function(velmora_devserver_script_test name script)
  add_test(NAME ${name}
           COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/support/with-devserver.sh $<TARGET_FILE:velmora-devserver>
                   $<TARGET_FILE:velmora> ${script} ${ARGN})
endfunction()

# A new player (past the tutorial battle, which the guide suite covers) end to end: the client headless against
# velmora-devserver on free ports, the server told to refuse the second heartbeat with 4004 (a login
# elsewhere). The session bus is left out, so no keyring is asked.
velmora_devserver_script_test(velmora.new_player_against_devserver ${CMAKE_CURRENT_SOURCE_DIR}/login/data/new_player.txt
                              --new-player-guide 111111111 --fault heartbeat:4004:1)
set_tests_properties(velmora.new_player_against_devserver PROPERTIES TIMEOUT 120)

# The same player against a directory server that cannot be reached (a closed port): logged out by a
# heartbeat refused with 4004, back at the title, into the login form by Enter and home again.
velmora_devserver_script_test(velmora.directory_down_against_devserver ${CMAKE_CURRENT_SOURCE_DIR}/login/data/directory_down.txt
                              --no-directory --new-player-guide 111111111 --fault heartbeat:4004)
set_tests_properties(velmora.directory_down_against_devserver PROPERTIES TIMEOUT 120)

# The hero screens' main path: the client headless against velmora-devserver started on a copy of a prepared
# state (a level-10 player holding the souls of a hero), the summoned hero in the state the server keeps after.
velmora_devserver_script_test(velmora.hero_screens_against_devserver ${VELMORA_SCRIPT_DATA}/herolist.txt
                              --state ${VELMORA_SCRIPT_DATA}/herolist-state.json --check ${VELMORA_SCRIPT_DATA}/herolist-check.sh)
set_tests_properties(velmora.hero_screens_against_devserver PROPERTIES TIMEOUT 120)

# The hero details' growth: the client headless against velmora-devserver started on a copy of a prepared state,
# then the server's state holds what the screens showed: the star risen for the souls of the old star, three
# experience items used, the grade raised with its pieces used up.
velmora_devserver_script_test(velmora.hero_details_against_devserver ${VELMORA_SCRIPT_DATA}/details.txt
                              --state ${VELMORA_SCRIPT_DATA}/details-state.json --check ${VELMORA_SCRIPT_DATA}/details-check.py)
set_tests_properties(velmora.hero_details_against_devserver PROPERTIES TIMEOUT 120)

# The hero equipment popups as a player uses them: the client headless against velmora-devserver on a prepared
# state (tests/script/data/equip-state.json), the second skill upgrade refused; then the server's state holds
# the pieces put on, the skill raised once, the gold each step took, the summoned hero and one skill task.
velmora_devserver_script_test(velmora.hero_equipment_against_devserver ${VELMORA_SCRIPT_DATA}/equip.txt
                              --state ${VELMORA_SCRIPT_DATA}/equip-state.json --check ${VELMORA_SCRIPT_DATA}/equip-check.py --fault upHeroSkill:7201:1)
set_tests_properties(velmora.hero_equipment_against_devserver PROPERTIES TIMEOUT 120)

# A new player's claims end to end: the client headless against velmora-devserver, new players past the
# tutorial, the first heartbeat refused with 4004 so that a second account follows in the same run.
velmora_devserver_script_test(velmora.claims_against_devserver ${CMAKE_CURRENT_SOURCE_DIR}/claims/data/new_player_claims.txt
                              --new-player-guide 111111111 --fault heartbeat:4004:0)
set_tests_properties(velmora.claims_against_devserver PROPERTIES TIMEOUT 120)

# A new player at home end to end: the client headless against velmora-devserver, past the tutorial so that
# the login hands home the notice flag.
velmora_devserver_script_test(velmora.home_against_devserver ${CMAKE_CURRENT_SOURCE_DIR}/home/data/home.txt
                              --new-player-guide 111111111)
set_tests_properties(velmora.home_against_devserver PROPERTIES TIMEOUT 120)

# A new player through guide 1001 end to end: the tutorial battle played by its dialogs and the controls its
# arrows point at, then home; the server's progress string shows the guide finished.
velmora_devserver_script_test(velmora.tutorial_against_devserver ${CMAKE_CURRENT_SOURCE_DIR}/guide/data/tutorial.txt
                              --state ${CMAKE_CURRENT_SOURCE_DIR}/guide/data/new-server-state.json
                              --check ${CMAKE_CURRENT_SOURCE_DIR}/guide/data/tutorial-check.py
                              --new-player-guide 000000000)
set_tests_properties(velmora.tutorial_against_devserver PROPERTIES TIMEOUT 300)

# A session ended inside the tutorial battle (the heartbeat refused with 4004) and the same account again:
# the tutorial battle from its first step.
velmora_devserver_script_test(velmora.tutorial_relogin_against_devserver
                              ${CMAKE_CURRENT_SOURCE_DIR}/guide/data/tutorial_relogin.txt
                              --new-player-guide 000000000 --fault heartbeat:4004:0)
set_tests_properties(velmora.tutorial_relogin_against_devserver PROPERTIES TIMEOUT 300)

# The gold store against velmora-devserver on a prepared state: a purchase and a paid restock, then the
# server's state holds the restock, the second list and the SHOPPING count.
velmora_devserver_script_test(velmora.goldstore_against_devserver ${VELMORA_SCRIPT_DATA}/goldstore-server.txt
                              --state ${VELMORA_SCRIPT_DATA}/goldstore-state.json --check ${VELMORA_SCRIPT_DATA}/goldstore-check.py)
set_tests_properties(velmora.goldstore_against_devserver PROPERTIES TIMEOUT 120)

# battle-script: a headless battle with the real skill system played from a script; each script under
# tests/battlescript/scripts is a test of its own.
add_executable(battle-script ${CMAKE_CURRENT_SOURCE_DIR}/battlescript/battle_script.cpp)
target_link_libraries(battle-script PRIVATE velmora_test_support velmora_warnings)
file(GLOB BATTLE_SCRIPTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/battlescript/scripts/*.txt)
foreach(script IN LISTS BATTLE_SCRIPTS)
  get_filename_component(script_name ${script} NAME_WE)
  add_test(NAME battle_script.${script_name} COMMAND battle-script ${script})
  set_tests_properties(battle_script.${script_name} PROPERTIES TIMEOUT 120)
endforeach()
# A failed command names the script and the line; a bad command line exits 2.
add_test(NAME battle_script.failure_exits_1
         COMMAND sh -c [=[
out=$("$0" "$1" 2>&1); rc=$?; echo "$out"
[ $rc -eq 1 ] && echo "$out" | grep -q 'failing.txt:5: an event'
]=] $<TARGET_FILE:battle-script> ${CMAKE_CURRENT_SOURCE_DIR}/battlescript/failing.txt)
add_test(NAME battle_script.bad_command_line_exits_2
         COMMAND sh -c [=["$0" --fps none x.txt; [ $? -eq 2 ] && { "$0"; [ $? -eq 2 ]; }]=] $<TARGET_FILE:battle-script>)

# A new player's first campaign and activity battles started by the developer commands, the client headless
# against velmora-devserver.
velmora_devserver_script_test(velmora.start_battles_against_devserver ${CMAKE_CURRENT_SOURCE_DIR}/battle/data/start_battles.txt
                              --new-player-guide 111111111)
set_tests_properties(velmora.start_battles_against_devserver PROPERTIES TIMEOUT 120)

# A new player's first campaign battle fought to its victory and accepted report (autofight), the client
# headless against velmora-devserver.
velmora_devserver_script_test(velmora.battle_fight_against_devserver ${CMAKE_CURRENT_SOURCE_DIR}/battle/data/battle_fight.txt
                              --new-player-guide 111111111)
set_tests_properties(velmora.battle_fight_against_devserver PROPERTIES TIMEOUT 300)

# A benched hero's active skill cast from his HUD avatar once the first kill fills his meter, in a new player's
# first campaign battle against velmora-devserver, the client headless.
velmora_devserver_script_test(velmora.cast_from_bench_against_devserver ${CMAKE_CURRENT_SOURCE_DIR}/battle/data/cast_from_bench.txt
                              --new-player-guide 111111111)
set_tests_properties(velmora.cast_from_bench_against_devserver PROPERTIES TIMEOUT 300)

# A new player down the campaign road, the client headless against velmora-devserver: the chapter map, the battle
# list, the hire choice, the confirmation, the battle start and the give-up back to the list.
velmora_devserver_script_test(velmora.campaign_road_against_devserver ${CMAKE_CURRENT_SOURCE_DIR}/level/data/campaign_road.txt
                              --new-player-guide 111111111)
set_tests_properties(velmora.campaign_road_against_devserver PROPERTIES TIMEOUT 120)

# The whole tutorial route as a new player takes it: the registration and the tutorial battle (guide 1001),
# then the scripts of the later guides one after the other, each ending where the next begins: the mall's
# draw, the set card, the first battle, the first piece, the second battle, the grade-up; a battle that
# raises the player to the elite campaign's guide, experience items that raise the first hero to the skill
# guide. The server's progress string ends full; the player's next login opens the home page with its newest
# notice and starts no guide.
add_test(NAME velmora.tutorial_route_against_devserver
         COMMAND sh -c [=[
dir=$3; out=$4/tutorial-route.txt
{ cat "$5/guide/data/tutorial.txt"
  for part in guide-2001 guide-2002 guide-2003 guide-2004 guide-2005 guide-2006 levels-2009 guide-2009 \
              levels-2008 guide-2008; do cat "$dir/$part.txt"; done
  printf 'expect-scene HOME_PAGE_SCENE\nexpect-guide none\nquit\n'; } > "$out"
exec sh "$5/support/with-devserver.sh" "$0" "$1" "$out" --then "$dir/next-login.txt" \
     --state "$5/guide/data/new-server-state.json" --check "$5/route/data/route-check.py" \
     --new-player-guide 000000000
]=] $<TARGET_FILE:velmora-devserver> $<TARGET_FILE:velmora> _ ${CMAKE_CURRENT_SOURCE_DIR}/route/scripts
    ${CMAKE_CURRENT_BINARY_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
set_tests_properties(velmora.tutorial_route_against_devserver PROPERTIES TIMEOUT 600)

# The sweeps of battle 10101: the client headless against velmora-devserver on a prepared state (a level-10
# player with 10101 cleared, three vouchers, 69 stamina), the single sweep tapped twice, then ten paid sweeps;
# the server's state holds one sweep and ten, 16 ingots taken, no voucher left.
velmora_devserver_script_test(velmora.sweeps_against_devserver ${VELMORA_SCRIPT_DATA}/sweep.txt
                              --state ${VELMORA_SCRIPT_DATA}/sweep-state.json --check ${VELMORA_SCRIPT_DATA}/sweep-check.py)
set_tests_properties(velmora.sweeps_against_devserver PROPERTIES TIMEOUT 180)

# A level-20 player into the activities, the client headless against velmora-devserver with its clock on a Sunday:
# the mode strip, the sand battles, the tomb hunt's list, the hire choice, the confirmation and the battle start;
# then the server's state holds the day's one entry.
velmora_devserver_script_test(velmora.activity_road_against_devserver ${CMAKE_CURRENT_SOURCE_DIR}/level/data/activity_road.txt
                              --state ${CMAKE_CURRENT_SOURCE_DIR}/level/data/activity-state.json
                              --check ${CMAKE_CURRENT_SOURCE_DIR}/level/data/activity-check.py --now 1798344000)
set_tests_properties(velmora.activity_road_against_devserver PROPERTIES TIMEOUT 120)

# A new player's lost battle 10101 end to end against velmora-devserver, pressing nothing in the fight (the team
# worn down by a developer command so that each fall takes seconds): a revive paid in ingots, a countdown run out
# into the defeat panel, fight again through a new loading screen, the third fall given up and back; then home
# and the server's state hold the one paid revive and the loss stamina taken, the server two battle records.
velmora_devserver_script_test(velmora.revive_against_devserver ${VELMORA_SCRIPT_DATA}/revive-server.txt
                              --state ${VELMORA_SCRIPT_DATA}/revive-state.json
                              --check ${VELMORA_SCRIPT_DATA}/revive-check.py --new-player-guide 111111111)
set_tests_properties(velmora.revive_against_devserver PROPERTIES TIMEOUT 300)

# The same battle with the server refusing the first revive (4001, too few ingots): its toast, then the defeat
# panel, nothing taken; back reports the loss: home and the server's state hold the ingots and the loss stamina.
velmora_devserver_script_test(velmora.revive_refused_against_devserver ${VELMORA_SCRIPT_DATA}/revive-refused.txt
                              --state ${VELMORA_SCRIPT_DATA}/revive-state.json
                              --check ${VELMORA_SCRIPT_DATA}/revive-refused-check.py
                              --new-player-guide 111111111 --fault resurection:4001:0)
set_tests_properties(velmora.revive_refused_against_devserver PROPERTIES TIMEOUT 300)

# The mall and its lucky draw as a player uses them: the client headless against velmora-devserver on a prepared
# state (tests/mall/data/mall-state.json); then the server's state holds the draws, the drawn hero, the ten-draw's
# gold and the claimed lottery task. The server's clock stands at 08:00 of its day (China time): inside a meal
# window (12-14, 18-20) the claimable meal would be the task screen's first row, where the run reads the lottery's.
velmora_devserver_script_test(velmora.mall_against_devserver ${CMAKE_CURRENT_SOURCE_DIR}/mall/data/mall.txt
                              --state ${CMAKE_CURRENT_SOURCE_DIR}/mall/data/mall-state.json
                              --check ${CMAKE_CURRENT_SOURCE_DIR}/mall/data/mall-check.py --now 1798329600)
set_tests_properties(velmora.mall_against_devserver PROPERTIES TIMEOUT 120)
