#include "tests/support/XmppTestServer.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kvtest
{

namespace
{
int freePort()
{
	const int fd = socket(AF_INET, SOCK_STREAM, 0);
	sockaddr_in a = {};
	a.sin_family = AF_INET;
	a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
	socklen_t length = sizeof a;
	getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
	close(fd);
	return ntohs(a.sin_port);
}

bool listening(int port)
{
	const int fd = socket(AF_INET, SOCK_STREAM, 0);
	sockaddr_in a = {};
	a.sin_family = AF_INET;
	a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	a.sin_port = htons(static_cast<uint16_t>(port));
	const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
	close(fd);
	return ok;
}
} // namespace

XmppTestServer::XmppTestServer(const std::vector<std::string>& users)
{
	char pattern[] = "/tmp/kv_xmpp_XXXXXX";
	if (!mkdtemp(pattern))
		return;
	m_folder = pattern;
	m_port = freePort();
	const std::string accounts = m_folder + "/data/test%2elocal/accounts";
	std::filesystem::create_directories(accounts);
	for (const std::string& user : users)
		std::ofstream(accounts + "/" + user + ".dat") << "return { [\"password\"] = \"pw\"; };\n";
	std::ofstream(m_folder + "/prosody.cfg.lua")
		<< "run_as_root = true\n"
		<< "pidfile = \"" << m_folder << "/prosody.pid\"\n"
		<< "data_path = \"" << m_folder << "/data\"\n"
		<< "log = { { levels = { min = \"error\" }, to = \"console\" } }\n"
		<< "c2s_ports = { " << m_port << " }\n"
		<< "c2s_interfaces = { \"127.0.0.1\" }\n"
		<< "s2s_ports = { }\n"
		<< "modules_enabled = { \"roster\"; \"saslauth\"; \"disco\"; \"presence\"; \"message\"; \"iq\"; \"ping\" }\n"
		<< "modules_disabled = { \"s2s\"; \"tls\"; \"http\"; \"posix\" }\n"
		<< "authentication = \"internal_plain\"\n"
		<< "allow_unencrypted_plain_auth = true\n"
		<< "c2s_require_encryption = false\n"
		<< "VirtualHost \"" << kDomain << "\"\n"
		<< "Component \"" << kRoomDomain << "\" \"muc\"\n"
		<< "  muc_room_default_public = true\n"
		<< "  muc_room_default_persistent = true\n"
		<< "  muc_room_locking = false\n";
	const std::string config = m_folder + "/prosody.cfg.lua";
	const std::string logFile = m_folder + "/console.log";
	m_pid = fork();
	if (m_pid == 0)
	{
		const int in = open("/dev/null", O_RDONLY);
		const int out = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
		dup2(in, 0);
		dup2(out, 1);
		dup2(out, 2);
		execlp("prosody", "prosody", "--config", config.c_str(), "-F", static_cast<char*>(nullptr));
		_exit(127);
	}
	// the wait ends as soon as the server listens; a busy machine may take long to start it
	const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
	while (m_pid > 0 && std::chrono::steady_clock::now() < end)
	{
		if (listening(m_port))
		{
			m_ready = true;
			break;
		}
		int status = 0;
		if (waitpid(m_pid, &status, WNOHANG) == m_pid)
		{
			m_pid = -1;
			break;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
}

XmppTestServer::~XmppTestServer()
{
	if (m_pid > 0)
	{
		kill(m_pid, SIGTERM);
		int status = 0;
		const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
		while (waitpid(m_pid, &status, WNOHANG) == 0)
		{
			if (std::chrono::steady_clock::now() > end)
			{
				kill(m_pid, SIGKILL);
				waitpid(m_pid, &status, 0);
				break;
			}
			std::this_thread::sleep_for(std::chrono::milliseconds(5));
		}
	}
	if (!m_folder.empty())
	{
		std::error_code error;
		std::filesystem::remove_all(m_folder, error);
	}
}

std::string XmppTestServer::log() const
{
	std::ifstream in(m_folder + "/console.log");
	std::ostringstream s;
	s << in.rdbuf();
	return s.str();
}

} // namespace kvtest
