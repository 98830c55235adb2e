// fv-routersim: a simulated router for the Ferrovane client's demo and end-to-end tests.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ClientSettingsFile.h"
#include "CommandLine.h"
#include "ControlCommands.h"
#include "HttpServer.h"
#include "Simulator.h"

using namespace routersim;

namespace {

// Prints each listener's URL on the simulator's address; the discovery line appears only when
// discovery is on.
void printPorts(const Simulator& sim, const Options& options) {
    const std::string& a = sim.address();
    std::printf("fv-routersim: service     http://%s:%u/\n", a.c_str(),
                sim.port(Listener::Service));
    std::printf("fv-routersim: web         http://%s:%u/update_applist.asp\n", a.c_str(),
                sim.port(Listener::Web));
    std::printf("fv-routersim: auth        https://%s:%u/update_applist.asp\n", a.c_str(),
                sim.port(Listener::Auth));
    std::printf("fv-routersim: share link  %s:%u (TLS)\n", a.c_str(),
                sim.port(Listener::ShareLink));
    std::printf("fv-routersim: update      https://%s:%u/\n", a.c_str(),
                sim.port(Listener::Update));
    if (options.config.discovery)
        std::printf("fv-routersim: discovery   udp %u\n", sim.discoveryPort());
    // A web port of 0 that the command line did not set means the web port shown above was picked
    // at start, which this note explains.
    if (!options.webPortGiven && options.config.webPort == 0) {
        std::printf(
            "fv-routersim: not root, so the standard web port 80 is not used; the web port above "
            "was picked instead (choose one with --web-port)\n");
    }
    std::fflush(stdout);
}

// Binary mode writes the text unchanged. The file is closed even after a short write, and fclose
// is checked because buffered data is only flushed there.
bool writeFile(const std::string& path, const std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

// The demo client reads these to reach the update server and trust it.
bool writeUpdateSite(const Simulator& sim, const Options& options) {
    // The URL carries the update listener's port as read from sim. When writing update-site fails,
    // update-ca.pem is not attempted.
    const std::string folder = options.updateSiteFolder;
    const std::string url =
        "https://" + sim.address() + ":" + std::to_string(sim.port(Listener::Update));
    if (!writeFile(folder + "/update-site", url + "\n") ||
        !writeFile(folder + "/update-ca.pem", sim.updateAuthorityPem())) {
        std::fprintf(stderr, "fv-routersim: cannot write the update site files in %s\n",
                     folder.c_str());
        return false;
    }
    std::printf("fv-routersim: update site written to %s\n", folder.c_str());
    std::fflush(stdout);
    return true;
}

bool writeSettingsFile(const Simulator& sim, const Options& options) {
    ClientSettings s;
    s.address = sim.address();
    s.servicePort = sim.port(Listener::Service);
    s.user = options.config.user;
    s.password = options.config.password;
    s.authPort = sim.port(Listener::Auth);
    s.webDavHttpsPort = sim.port(Listener::ShareLink);
    std::string error;
    // keepClientSettings picks pointClientSettings over writeClientSettings; either one fills
    // error on failure, which is printed below.
    const bool written = options.keepClientSettings
                             ? pointClientSettings(options.clientSettingsPath, s, &error)
                             : writeClientSettings(options.clientSettingsPath, s, &error);
    if (!written) {
        std::fprintf(stderr, "fv-routersim: cannot write the client settings: %s\n", error.c_str());
        return false;
    }
    std::printf("fv-routersim: client settings %s %s\n",
                options.keepClientSettings ? "pointed at this router in" : "written to",
                options.clientSettingsPath.c_str());
    std::fflush(stdout);
    return true;
}

// The control port only ever listens on loopback, whatever --bind says.
std::unique_ptr<HttpServer> startControl(Simulator& sim, const Options& options, RequestLog& log,
                                         FaultSwitches& faults) {
    // The handler holds sim by reference, so this server must stop before sim does, as main
    // ensures on exit. Any path other than /control or any method other than POST gets a 404 with
    // a usage hint.
    auto handler = [&sim](const Request& r, const Faults&) {
        if (r.routePath() != "/control" || r.method != "POST")
            return Response::status("HTTP/1.1 404 Not Found",
                                    "POST /control with one command per line\n");
        return Response::text(runControlScript(sim, r.body));
    };
    auto server = std::make_unique<HttpServer>("control", handler, log, faults);
    std::string error;
    // On failure the server is dropped and nullptr tells main to exit with 1.
    if (!server->start("127.0.0.1", options.controlPort, &error)) {
        std::fprintf(stderr, "fv-routersim: control port: %s\n", error.c_str());
        return nullptr;
    }
    std::printf("fv-routersim: control     http://127.0.0.1:%u/control\n", server->port());
    std::fflush(stdout);
    return server;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    // The effective user id tells the parser whether the process runs as root. Exit code 2 marks a
    // bad command line and 1 a failed start.
    const auto options =
        parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), ::geteuid() == 0, &error);
    if (!options) {
        std::fprintf(stderr, "fv-routersim: %s\n%s", error.c_str(), usage().c_str());
        return 2;
    }
    if (options->help) {
        std::printf("%s", usage().c_str());
        return 0;
    }
    // Block the stop signals before any thread starts, so only sigwait below sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Threads started later inherit this mask, so SIGINT and SIGTERM stay pending until sigwait
    // takes them. SIGPIPE is ignored so that writing to a closed peer makes the write fail instead
    // of ending the process.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    Simulator sim(options->config);
    if (!sim.start(&error)) {
        std::fprintf(stderr, "fv-routersim: %s\n", error.c_str());
        return 1;
    }
    printPorts(sim, *options);
    // These files are written after sim.start because they carry the address and ports read from
    // sim.
    if (!options->clientSettingsPath.empty() && !writeSettingsFile(sim, *options))
        return 1;
    if (!options->updateSiteFolder.empty() && !writeUpdateSite(sim, *options))
        return 1;
    if (options->demo)
        sim.startDemo();
    // Declared before control, so they are destroyed after it; the control server gets its own log
    // and fault switches.
    RequestLog controlLog;
    FaultSwitches controlFaults;
    std::unique_ptr<HttpServer> control;
    // The assignment inside the condition keeps the server in control, and a null return ends the
    // program.
    if (options->control && !(control = startControl(sim, *options, controlLog, controlFaults)))
        return 1;

    int signal = 0;
    // Blocks until SIGINT or SIGTERM arrives. After that, control stops before sim because its
    // handler uses sim.
    sigwait(&stopSignals, &signal);
    std::printf("fv-routersim: stopping\n");
    if (control)
        control->stop();
    sim.stop();
    return 0;
}
