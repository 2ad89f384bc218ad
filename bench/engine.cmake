q4_bench(engine DEPS q4_appwin q4_recurrence q4_appointments q4_calendar q4_storage q4_platform)
