q4_bench(holidays DEPS q4_calendar)
