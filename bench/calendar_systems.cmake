q4_bench(calendar_systems DEPS q4_calendar q4_platform)
