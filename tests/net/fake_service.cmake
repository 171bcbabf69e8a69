# Test programs that talk to the fake services (fake_service/): CTest runs
# each through with_fake_service, which starts the services on a free port
# of 127.0.0.1 around the program (run through the emulator, if any).
include_guard(GLOBAL)

add_library(zorvane_fake_service_client STATIC ${CMAKE_CURRENT_LIST_DIR}/fake_service_client.cpp)
target_include_directories(zorvane_fake_service_client PUBLIC ${CMAKE_CURRENT_LIST_DIR})

# zorvane_add_service_test(<name> SOURCES <files...> LIBRARIES <libs...>)
function(zorvane_add_service_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} zorvane_fake_service_client
                        GTest::gtest GTest::gtest_main)
  add_test(NAME ${name}
           COMMAND ${CMAKE_SOURCE_DIR}/tests/net/with_fake_service
                   ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES TIMEOUT 600)
endfunction()
