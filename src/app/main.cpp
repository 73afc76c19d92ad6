/*
 * Entry point: passes the command line to RunApplication and returns its exit code.
 */
#include "mainwindow/Application.h"

int main(int argc, char** argv)
{
    return kalvora::app::RunApplication(argc, argv);
}
