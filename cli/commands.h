#pragma once

// The subcommands of holvin-cli. Each returns the process's exit code
// (cli/exit_codes.h) and reports through the RunReport.

struct CliRequest;
class RunReport;

int runReadersCommand(const CliRequest& request, RunReport& report);
int runInfoCommand(const CliRequest& request, RunReport& report);
// dump, read-ram, write-ram, flash
int runCartridgeCommand(const CliRequest& request, RunReport& report);
int runFirmwareUpdateCommand(const CliRequest& request, RunReport& report);
int runScriptsCommand(const CliRequest& request, RunReport& report);
int runVerifyCommand(const CliRequest& request, RunReport& report);
