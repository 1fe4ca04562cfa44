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
add_test(NAME velmora.bad_flag_exits_2
         COMMAND sh -c "out=$(\"$0\" --frames many 2>&1); rc=$?; echo \"$out\"; [ $rc -eq 2 ] && echo \"$out\" | grep -q 'usage:'"
                 $<TARGET_FILE:velmora>)
