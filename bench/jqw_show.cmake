if(TARGET q4_qt)
  add_executable(bench_jqw_show EXCLUDE_FROM_ALL ${CMAKE_CURRENT_SOURCE_DIR}/jqw_show.cpp)
  add_dependencies(benches bench_jqw_show)
  set_target_properties(bench_jqw_show PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  # Linked as JQW is: the iCalendar exchange and the sync are modules it loads when asked.
  target_link_libraries(bench_jqw_show PRIVATE q4_qt)
  target_compile_definitions(bench_jqw_show PRIVATE Q4_BIN_DIR="${Q4_BIN_DIR}")
endif()
