/*
 * Helpers shared by the tests: scratch file paths named per test, whole-file writes and reads in
 * binary mode, and switching between a double-byte and a single-byte code page by locale name.
 */
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/scratch.h"
#include "text/code_page.h"

std::string scratch_path(const std::string& name) {
    // The counter runs across the whole program, so no two calls get the same file name.
    static int counter = 0;
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string prefix = test != nullptr ? std::string(test->test_suite_name()) + "." + test->name()
                                         : std::string("global");
    // Parameterized test names hold '/', which would otherwise make a subdirectory of the path.
    for (char& c : prefix) {
        if (c == '/') {
            c = '_';
        }
    }
    std::string file = prefix + "_" + std::to_string(++counter) + "_" + name;
    return (scratch_directory() / file).string();
}

void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void use_double_byte_code_page() {
    set_code_page_of_locale("zh_CN.GBK");
}

void use_single_byte_code_page() {
    set_code_page_of_locale("C");
}
