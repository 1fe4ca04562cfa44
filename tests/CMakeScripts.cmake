# Tests that run the data tools as programs.

# The repo's own data: every layout under res/ loads with no problem.
add_test(NAME check_data COMMAND check-data ${CMAKE_SOURCE_DIR}/res)

# A faulty layout makes check-data fail with the file, the path in the tree and the fault.
add_test(NAME check_data_reports_faults
         COMMAND sh -c [=[
out=$("$0" "$1"); status=$?
printf '%s\n' "$out"
[ "$status" -eq 1 ] && printf '%s\n' "$out" | grep -qxF 'ui/broken.json: /children/0/fontSize: expected a number'
]=] $<TARGET_FILE:check-data> ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/bad-res)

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
