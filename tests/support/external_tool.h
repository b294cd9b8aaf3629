#pragma once
// Independent programs that judge the files we write (Debian packages named in
// scripts/packages.txt). A missing program fails the test: a check that silently
// does not run is no check.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

struct TToolRun {
  int ExitCode = -1;
  std::string Output;  // standard output and standard error
};

// Runs Program with Arguments (each quoted for the shell) and collects what it says.
inline TToolRun RunTool(const std::string& Program, const std::vector<std::string>& Arguments) {
  TToolRun Run;
  if (!std::filesystem::exists(Program)) {
    ADD_FAILURE() << Program << " is missing: install the packages of scripts/packages.txt";
    return Run;
  }
  std::string Command = "'" + Program + "'";
  for (const std::string& Argument : Arguments) {
    std::string Quoted;
    for (const char C : Argument) Quoted += C == '\'' ? std::string("'\\''") : std::string(1, C);
    Command += " '" + Quoted + "'";
  }
  Command += " 2>&1";
  FILE* Pipe = ::popen(Command.c_str(), "r");
  if (!Pipe) return Run;
  std::array<char, 4096> Block{};
  size_t N = 0;
  while ((N = std::fread(Block.data(), 1, Block.size(), Pipe)) > 0) Run.Output.append(Block.data(), N);
  const int Status = ::pclose(Pipe);
  Run.ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
  return Run;
}

// Debian's own interpreter: another python3 on PATH may lack Debian's modules.
inline TToolRun RunPython(const std::string& Script, std::vector<std::string> Arguments = {}) {
  Arguments.insert(Arguments.begin(), {"-c", Script});
  return RunTool("/usr/bin/python3", Arguments);
}
