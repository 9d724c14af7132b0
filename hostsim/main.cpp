/*
 * Passes the command line on and returns the exit code.
 */
#include "hostsim/HostSession.h"

int main(int argc, char** argv)
{
    return Orvik::HostSim::oxbhostMain(argc, argv);
}
