q4_bench(exchange DEPS q4_appointments q4_icalendar)
