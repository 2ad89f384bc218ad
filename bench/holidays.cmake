q4_bench(holidays DEPS q4_calendar)
target_include_directories(bench_holidays PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
