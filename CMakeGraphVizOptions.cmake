# What `cmake --graphviz` draws (scripts/deps-graph): the project's own libraries and programs and
# Qt's modules, without tests, benchmarks and their helpers.
set(GRAPHVIZ_GRAPH_NAME "zorvan")
set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)
set(GRAPHVIZ_GENERATE_DEPENDERS FALSE)
set(GRAPHVIZ_EXTERNAL_LIBS TRUE)
set(GRAPHVIZ_IGNORE_TARGETS "^tst_" "^test_" "^bench_" "^fuzz_" "^zorvan_pch_" "^zmx_make_seeds$" "^zorvan_testsupport"
    "^zorvan_creator_samples$" "^zorvan_server_testclient$" "^Threads::" "^WrapAtomic" "^OpenGL" "^WrapOpenGL"
    "^Qt6::moc$" "^Qt6::rcc$" "^Qt6::uic$" "^Qt6::Platform" "^Qt6::Core5Compat$" "^Qt6::Test$" "^Qt6::Network$" "^Qt6::Core$" "^Qt6::Sql$")
