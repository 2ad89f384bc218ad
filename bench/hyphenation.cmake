q4_bench(hyphenation DEPS q4_print q4_platform)
