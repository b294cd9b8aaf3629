# Not a fuzz target: the program that writes the seed inputs in seeds/ (see its
# header). Built with the fuzzers' libraries, run by hand.
add_executable(seed_writer seed_writer.cpp)
target_link_libraries(seed_writer PRIVATE korva_analysis korva_model)
