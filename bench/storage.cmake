find_package(SQLite3 REQUIRED)
q4_bench(storage DEPS q4_storage SQLite::SQLite3)
