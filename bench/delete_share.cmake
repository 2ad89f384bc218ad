q4_bench(delete_share DEPS q4_appointments q4_storage q4_platform)
