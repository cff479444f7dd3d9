// The commands of a match between phones on the local network (or by
// Bluetooth, where a transport for it exists): hosting, searching, joining and
// the waiting screens.
#include "game/menu/MenuCommands.h"

#include "game/app/Application.h"
#include "game/net/CRiruPreBluetooth.h"
#include "game/net/Comms.h"
#include "game/net/DeviceDetails.h"
#include "game/settings/GameSettings.h"
#include "swf/playback/character.h"

#include <cstdio>
#include <string>

namespace
{
typedef MenuCommands::Command Command;

const char* const kWaitingPage = "menu_multiplayerwaiting";

// Waiting-screen states
enum
{
	CLIENT_IDLE = 0,
	CLIENT_CONNECTING = 1,
	CLIENT_CONNECTED = 2,
	CLIENT_RETRY_PAUSE = 3,
	CLIENT_FAILED = 4,
	HOST_WAITING = 5,
	HOST_REQUESTED = 6,
	HOST_READY = 7
};

//! Milliseconds since a stamp; a stamp in the future counts as none passed.
int elapsedSince(unsigned stamp)
{
	const int elapsed = (int)(MenuBase::RealTime() - stamp);
	return elapsed < 0 ? 0 : elapsed;
}

//! The search's discovery broadcasts go at most this often (ms).
constexpr int ProbePeriod = 1000;

//! Stamps the start of a wait of the polls.
void stampNow() { MenuBase::s_timer = MenuBase::RealTime(); }

const char* deviceName(Comms* transport, int slot)
{
	if (!transport || slot < 0 || slot >= Comms::MaxSlots || !transport->m_devices[slot])
		return nullptr;
	return transport->m_devices[slot]->m_name;
}

void waitingFrame(MenuFX& movie, const char* label) { movie.GotoFrame(kWaitingPage, label, true); }

void hostWaitingPoll(MenuBase& page, MenuFX& movie, Comms* transport, const char* prefix)
{
	int& state = MenuBase::s_subMenuState;
	const bool anyClient = transport->CountNumDevices() > 0;
	if (state == HOST_REQUESTED)
	{
		waitingFrame(movie, "HostWaiting");
		state = HOST_WAITING;
	}
	else if (state == HOST_WAITING)
	{
		if (anyClient)
		{
			waitingFrame(movie, "HostReady");
			state = HOST_READY;
			MenuBase::s_timer = MenuBase::RealTime();
		}
	}
	else if (state == HOST_READY)
	{
		if (!anyClient)
		{
			waitingFrame(movie, "HostWaiting");
			state = HOST_WAITING;
		}
		else if (elapsedSince(MenuBase::s_timer) > 5000)
		{
			page.StartMatchBluetooth();
			// the start may have ended the transport's peers, never the transport
		}
	}
	for (int i = 0; i < 4; ++i)
	{
		const std::string entry = MenuCommands::EntryPath(prefix, i + 1);
		const char* name = deviceName(transport, i);
		if (name && name[0])
		{
			movie.SetEnabled(entry.c_str(), true);
			movie.SetVisible(entry.c_str(), true);
			const std::string label = entry + ".lbl";
			movie.SetText(label.c_str(), page.SetEntryText(name), false);
			movie.SetVisible(label.c_str(), true);
		}
		else
			movie.SetVisible(entry.c_str(), false);
	}
}

void clientWaitingPoll(MenuFX& movie, Comms* transport)
{
	int& state = MenuBase::s_subMenuState;
	CRiruPreBluetooth* bluetooth = dynamic_cast<CRiruPreBluetooth*>(transport);
	switch (state)
	{
	case CLIENT_IDLE:
		waitingFrame(movie, "ClientConnecting");
		state = CLIENT_CONNECTING;
		// the wait is measured from here: an older stamp (or none, 0) may lie more than
		// 2^31 ms back on a phone's clock and read as one in the future
		stampNow();
		break;
	case CLIENT_CONNECTING:
		if (transport->m_joined)
		{
			waitingFrame(movie, "ClientWaiting");
			state = CLIENT_CONNECTED;
		}
		else if (elapsedSince(MenuBase::s_timer) > 10000)
		{
			if (bluetooth)
				bluetooth->CancelConnect(0);
			if (MenuBase::s_counter > 5)
			{
				waitingFrame(movie, "ClientFailed");
				state = CLIENT_FAILED;
				return;
			}
			state = CLIENT_RETRY_PAUSE;
			MenuBase::s_timer = MenuBase::RealTime();
		}
		break;
	case CLIENT_RETRY_PAUSE:
		if (elapsedSince(MenuBase::s_timer) > 1000)
		{
			transport->Connect(0);
			state = CLIENT_CONNECTING;
			++MenuBase::s_counter;
			MenuBase::s_timer = MenuBase::RealTime();
		}
		break;
	case CLIENT_FAILED:
		return;
	default:
		break;
	}
	if (transport->m_failed)
	{
		waitingFrame(movie, "ClientFailed");
		state = CLIENT_FAILED;
	}
}

void startNet(int type, bool server)
{
	if (Application::s_instance)
		Application::s_instance->StartNetCommunication(type, server, nullptr, 0);
}

void endNet(bool sendDisconnect)
{
	if (Application::s_instance)
		Application::s_instance->EndNetCommunication(sendDisconnect);
}

void pushLocalPage(MenuFX& movie, bool enabled)
{
	if (enabled)
		movie.PushMenu("menu_multiplayerlocal");
	else
		movie.ResetFocus(0);
}
} // namespace

void MenuBase::UpdateServerList(const char* prefix, bool)
{
	if (!m_owner || !prefix)
		return;
	MenuFX& movie = *m_owner;
	Comms* transport = MenuCommands::Transport();
	int shown = 0;
	for (int slot = 0; transport && slot < Comms::MaxSlots && shown < kListEntries; ++slot)
	{
		const char* name = deviceName(transport, slot);
		if (!name)
			continue;
		const std::string entry = MenuCommands::EntryPath(prefix, ++shown);
		movie.SetMember(entry.c_str(), "validServer", "true");
		movie.SetText((entry + ".lbl").c_str(), SetEntryText(name), false);
		movie.SetVisible((entry + ".lbl_message").c_str(), false);
		movie.SetVisible((entry + ".mc_serverInfos").c_str(), false);
	}
	for (int n = shown + 1; n <= kListEntries; ++n)
	{
		const std::string entry = MenuCommands::EntryPath(prefix, n);
		movie.SetMember(entry.c_str(), "validServer", "false");
		movie.SetVisible((entry + ".mc_bluetoothhost").c_str(), false);
		movie.SetText((entry + ".lbl").c_str(), "", false);
		movie.SetVisible((entry + ".lbl_message").c_str(), true);
		movie.SetVisible((entry + ".mc_serverInfos").c_str(), false);
	}
}

void MenuBase::StartMatchBluetooth()
{
	if (m_owner)
		m_owner->PopAll();
	GameSettings* settings = GameSettings::GetInstance();
	settings->Difficulty = settings->SelectedDifficulty;
	settings->MatchSettings.matchState = 0;
	// a Bluetooth start makes no transport here: the steps on it are skipped
	Comms* transport = MenuCommands::Transport();
	if (!transport)
		return;
	if (CRiruPreBluetooth* bluetooth = dynamic_cast<CRiruPreBluetooth*>(transport))
		bluetooth->MakeAvailable(false);
	unsigned char start = MP_MESSAGE_START_MATCH;
	transport->PutMessageInQueue(&start, 1, Comms::AllSlots, true);
}

MenuCommands::Family MenuCommands::Local()
{
	static const Command commands[] = {
	    {"closeConnection", [](MenuBase&, MenuFX&, const char*) { endNet(true); }},
	    {"MPBluetooth",
	     [](MenuBase&, MenuFX& movie, const char*) {
		     Application* app = Application::s_instance;
		     if (app)
			     app->TestBluetooth();
		     pushLocalPage(movie, app && app->IsBluetoothEnabled(true));
	     }},
	    {"MPSetHasBluetooth",
	     [](MenuBase& page, MenuFX&, const char*) {
		     const bool allowed = Application::s_instance && Application::s_instance->BluetoothAllowed;
		     if (page.GetClip())
			     page.GetClip()->set_member("_allowBluetooth", vqswf::as_value(allowed ? "true" : "false"));
	     }},
	    {"MPBTStartGame", [](MenuBase& page, MenuFX&, const char*) { page.StartMatchBluetooth(); }},
	    {"MPBTSearch",
	     [](MenuBase&, MenuFX&, const char*) {
		     startNet(NetworkCst::BLUETOOTH, false);
		     if (Comms* transport = Transport())
			     transport->m_connecting = true;
	     }},
	    {"MPBTFindServer", [](MenuBase& page, MenuFX&, const char* argument) { page.UpdateServerList(argument); }},
	    {"MPBTJoin", [](MenuBase&, MenuFX&, const char*) {}},
	    {"MPBTStopJoining",
	     [](MenuBase&, MenuFX&, const char*) {
		     if (CRiruPreBluetooth* bluetooth = dynamic_cast<CRiruPreBluetooth*>(Transport()))
			     bluetooth->DisconnectFromAllPeers();
	     }},
	    {"MPBTHostWaiting",
	     [](MenuBase& page, MenuFX& movie, const char* argument) {
		     Comms* transport = Transport();
		     if (!transport)
			     return;
		     if (transport->m_isServer)
			     hostWaitingPoll(page, movie, transport, argument);
		     else
			     clientWaitingPoll(movie, transport);
	     }},
	    {"MPBTHost", [](MenuBase&, MenuFX&, const char*) { MenuBase::s_subMenuState = HOST_REQUESTED; }},
	    {"MPLocalWiFi",
	     [](MenuBase&, MenuFX& movie, const char*) {
		     Application* app = Application::s_instance;
		     pushLocalPage(movie, app && app->IsWifiEnabled(true));
	     }},
	    {"MPWFHost",
	     [](MenuBase&, MenuFX&, const char*) {
		     startNet(NetworkCst::WIFI, true);
		     if (Comms* transport = Transport())
			     transport->m_established = true;
		     GameSettings::GetInstance()->MatchSettings.matchState = 0;
	     }},
	    {"MPWFJoin",
	     [](MenuBase&, MenuFX& movie, const char* argument) {
		     Comms* transport = Transport();
		     // a short, non-numeric or out-of-range entry number chooses no host
		     const int index = EntryIndex(argument, Comms::MaxSlots);
		     if (!transport || index < 0)
			     return;
		     transport->MoveDeviceToSlotZero(index);
		     if (transport->m_devices[0])
			     transport->Connect(0);
		     movie.PushMenu(kWaitingPage);
		     waitingFrame(movie, "ClientConnecting");
		     MenuBase::s_subMenuState = CLIENT_CONNECTING;
		     // the connection's wait starts now, whatever stamp the search left
		     stampNow();
	     }},
	    {"MPWFStopJoining",
	     [](MenuBase&, MenuFX&, const char*) {
		     endNet(true);
		     startNet(NetworkCst::WIFI, false);
	     }},
	    {"MPWFClientWaiting",
	     [](MenuBase&, MenuFX& movie, const char*) {
		     Comms* transport = Transport();
		     if (!transport || MenuBase::s_subMenuState == CLIENT_FAILED)
			     return;
		     if (transport->m_failed || !transport->m_devices[0])
		     {
			     waitingFrame(movie, "ClientFailed");
			     MenuBase::s_subMenuState = CLIENT_FAILED;
		     }
	     }},
	    {"MPWFFindServer",
	     [](MenuBase& page, MenuFX&, const char* argument) {
		     Comms* transport = Transport();
		     if (!transport || transport->m_connecting || transport->m_established)
			     return;
		     if (elapsedSince(MenuBase::s_timer) > ProbePeriod)
		     {
			     transport->DiscoverServers();
			     MenuBase::s_timer = MenuBase::RealTime();
			     if (--MenuBase::s_counter <= 0)
			     {
				     transport->UpdateServerDiscoveredList();
				     MenuBase::s_counter = 15;
			     }
		     }
		     page.UpdateServerList(argument);
	     }},
	    {"MPWFSearch",
	     [](MenuBase&, MenuFX&, const char*) {
		     startNet(NetworkCst::WIFI, false);
		     // a stamp one probe period back, so the first probe goes at once: a stamp of 0
		     // would read as one in the future once the clock passes 2^31 ms
		     MenuBase::s_timer = MenuBase::RealTime() - ProbePeriod - 1;
		     MenuBase::s_counter = 15;
	     }},
	};
	return Of(commands);
}
