/*
 * Writes test files and runs outside tools through the shell, keeping each tool's output in files
 * inside the working directory.
 */
#include "PdfTestSupport.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace ostrel::pdftest {

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

std::string WriteFile(const std::string& dir, const std::string& name, const std::string& bytes) {
    const std::string path = dir + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

ToolRun RunTool(const std::string& dir, const std::string& commandLine) {
    const std::string out = dir + "/tool.out";
    const std::string err = dir + "/tool.err";
    // The tool runs from dir. Its standard output and error go to tool.out and tool.err there,
    // which each run replaces and which are read back afterwards.
    const std::string full = "cd '" + dir + "' && " + commandLine + " >'" + out + "' 2>'" + err + "'";
    const int status = std::system(full.c_str());
    ToolRun run;
    // A shell that did not exit normally, for example one ended by a signal, gives -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadAll(out);
    run.err = ReadAll(err);
    return run;
}

} // namespace ostrel::pdftest
