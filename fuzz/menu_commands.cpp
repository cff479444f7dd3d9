// Sends script commands of every family to a page of a fixed menu movie (the
// multiplayer, online, options, leaderboard and error pages), with what the
// network hands the menus taken from the input: the transport's device names,
// a lobby server's room list reply, the friends list, leaderboard rows and the
// invitation text of the string table. Input layout, each part cut where the
// input ends:
//   u8 n, then n devices (u8 length, name)
//   u16 length, a room list reply (as the lobby server sends it)
//   u16 length, a friends list payload
//   u8 n, then n rows (u8 length, name, eight u32 counts)
//   u8 length, the invitation text
//   then pairs (u8 command, u8 length, argument) until the end.
// What the commands promise: entry copies stay within 49 characters, the room
// joined is one of the current list (AddressSanitizer sees any use of a freed
// one), texts stay terminated.
#include "engine/device/VezirariDevice.h"
#include "engine/video/EDriverTypes.h"
#include "fuzz/TempFolder.h"
#include "game/app/Application.h"
#include "game/app/CustomRuvFactory.h"
#include "game/app/GameState.h"
#include "game/hud/MenuManager.h"
#include "game/io/FileManager.h"
#include "game/menu/MenuBase.h"
#include "game/menu/MenuFX.h"
#include "game/net/Comms.h"
#include "game/net/DeviceDetails.h"
#include "game/net/KelvaraLeaderboard.h"
#include "game/net/QuillonManager.h"
#include "game/settings/GameSettings.h"
#include "game/text/StringMgr.h"
#include "online/lobby/DataPacketLobby.h"
#include "online/lobby/QuillonMPLobby.h"
#include "online/web/QuillonUserFriend.h"
#include "swf/playback/character.h"
#include "tools/writers/GameDataWriter.h"
#include "tools/writers/MenuCommandFixtures.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

const char* const kCommands[] = {
    // local
    "closeConnection", "MPBluetooth", "MPSetHasBluetooth", "MPBTStartGame", "MPBTFindServer", "MPBTJoin",
    "MPBTStopJoining", "MPBTHostWaiting", "MPBTHost", "MPLocalWiFi", "MPWFJoin", "MPWFClientWaiting",
    "MPWFFindServer",
    // online
    "MPKVOUsername", "MPKVOPassword", "MPKVOAutoLogin", "MPKVOSetUsernameField", "MPKVOSetPasswordField",
    "MPKVOSetAutoLogin", "MPKVOSetFriend", "MPKVOSendInvite", "MPKVORefreshFriends", "MPKVOCancelLogin",
    "MPKVOLogout", "MPKVOHideError", "MPKVOCheckForError", "MPKVOSearch", "MPKVOFindServer", "MPKVOJoinFriend",
    "MPKVOJoin", "MPKVOHost", "MPKVOSetPrivateGame", "MPKVOSetPublicGame", "MPKVOStartGame", "MPKVOLeaderboard",
    "MPKVOLeaderboardRefresh",
    // match settings
    "MPLoadSettings", "MPSaveSettings", "MPEditSettings", "MPCommitSuicide", "selectClass",
    // game flow
    "SetDifficulty", "GoBackToGame", "RestartCheckPoint", "QuitToMenu", "GoToNextLevel", "SetGodModeButton",
    "Cheat", "ToggleGodMode",
    // options
    "SwitchControl", "ToggleInvertYAxis", "ToggleAutoAim", "ToggleBlood", "SetAutoAimButton", "SetStartDisplay",
    "SetLevelSelectDisplay", "SetDifficultyDisplay", "SetControlsDisplay", "SetAdvancedDisplay", "SetSoundsDisplay",
    "AdjustMusicVolume", "AdjustSoundsVolume", "AdjustControlsSensitivity",
    // menu stack, and the error display through the bridge
    "PopAllAbove", "SetBtnImage", "DisplayError"};
const int kCommandCount = (int)(sizeof(kCommands) / sizeof(kCommands[0]));

class FuzzApplication : public Application
{
public:
	GameState* GetCurrentState() override { return nullptr; }
	void SetTransport(Comms* transport)
	{
		delete Transport;
		Transport = transport;
	}
};

// The page that takes the commands, checking what they leave behind.
class CheckedPage : public MenuBase
{
public:
	CheckedPage() : MenuBase("page_commands") {}
	void check(const QuillonManager& bridge) const
	{
		if (std::strlen(m_entryText) >= (size_t)kEntrySize)
			std::abort();
		// a slot may outlive its list, but the room joined is always one of the current list
		if (bridge.SelectedLobby && !bridge.HoldsLobby(bridge.SelectedLobby))
			std::abort();
	}
};

// A transport that sends nothing.
class QuietComms : public Comms
{
public:
	bool SendData(unsigned char*, unsigned int, unsigned char, bool) override { return true; }
	bool DiscoverServers() override { return true; }
	bool Connect(int) override { return true; }
	using Comms::Connect;
};

void writeFile(const std::string& path, const std::string& bytes)
{
	FILE* f = std::fopen(path.c_str(), "wb");
	if (!f)
		std::abort();
	if (!bytes.empty())
		std::fwrite(bytes.data(), 1, bytes.size(), f);
	std::fclose(f);
}

std::string be32(uint32_t v) { return std::string{(char)(v >> 24), (char)(v >> 16), (char)(v >> 8), (char)v}; }

// Reads the input front to back; past its end every read is empty.
struct Input
{
	const uint8_t* data;
	size_t size;
	size_t at = 0;
	bool done() const { return at >= size; }
	uint8_t u8() { return at < size ? data[at++] : 0; }
	unsigned u16()
	{
		const unsigned hi = u8();
		return hi << 8 | u8();
	}
	uint32_t u32()
	{
		const uint32_t hi = u16();
		return hi << 16 | u16();
	}
	std::string bytes(size_t n)
	{
		n = n < size - at ? n : size - at;
		std::string s(reinterpret_cast<const char*>(data + at), n);
		at += n;
		return s;
	}
};

// The content folder (the movie, its font, a string table), the application
// on a null-driver device, the menus and the online bridge.
struct Content
{
	Content()
	{
		setenv("SDL_VIDEODRIVER", "dummy", 0);
		const std::string dir = kvfuzz::makeTempFolder("/tmp/kvfuzz-menucmd-XXXXXX");
		if (dir.empty() || chdir(dir.c_str()) != 0)
			std::abort();
		mkdir("data", 0755);
		std::snprintf(recieved_string, sizeof(recieved_string), "%s/", dir.c_str());
		if (symlink("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "data/font.ttf") != 0)
			std::abort();
		kvtest::SwfMenuMovie menu = kvtest::commandmenus::commandMenu();
		kvtest::SwfMenuPage commands = menu.pages[0];
		commands.name = "page_commands";
		for (const kvtest::SwfMenuPage& p : menu.pages)
			if (p.name == "menu_controls")
				for (const kvtest::SwfMenuClip& c : p.clips)
					commands.clips.push_back(c);
		menu.pages.push_back(commands);
		writeFile("data/menu.swf", menu.build());
		// ids 0 to 3151: fillers, the strings at 5, the font at 412 and 413, the movie at 3151
		std::string table = be32(3152);
		for (uint32_t id = 0; id < 3152; ++id)
		{
			std::string path = "data/f", name = "f" + std::to_string(id);
			if (id == 412 || id == 413)
				path = "data/font.ttf";
			else if (id == 3151)
				path = "data/menu.swf", name = "menu_swf";
			else if (id == 5)
				path = "data/text_en_lang", name = "text_en_lang";
			table += be32((uint32_t)path.size()) + path + be32((uint32_t)name.size()) + name;
		}
		writeFile("data/Res.array", table);
		Factory = new CustomRuvFactory();
		ruv::VezirariDevice* device = ruv::createDevice(ruv::video::EDT_NULL, ruv::core::dimension2d<ruv::s32>(320, 480),
		                                                16, false, false, false, nullptr);
		if (!device)
			std::abort();
		App = new FuzzApplication();
		App->InitRiruPre(device, 0, 0, 320, 480);
		FileManager::Init();
		Menus = new MenuManager();
		Menus->LoadSWF(MenuManager::kFrontEndMovie);
		Page = new CheckedPage();
		Menus->RegisterMenu(Page);
		if (!Page->IsRegistered())
			std::abort();
		Bridge = new QuillonManager();
		Bridge->OnConfigLoaded();
		// a lobby client that never reaches a server: requests stop at its login check
		Bridge->Lobby = new QuillonMPLobby(Bridge, const_cast<char*>("socket://127.0.0.1:9"));
	}
	CustomRuvFactory* Factory;
	FuzzApplication* App;
	MenuManager* Menus;
	CheckedPage* Page;
	QuillonManager* Bridge;
};

//! The string table "Menu" (table 1) up to entry 0x100, the invitation text at 0x54.
void writeStrings(const std::string& invitation)
{
	kvtest::LanguageFileWriter language;
	language.table("Other").string("x", kvtest::LanguageFileWriter::text8("x"));
	language.table("Menu");
	for (int i = 0; i <= 0x100; ++i)
		language.string("k" + std::to_string(i),
		                kvtest::LanguageFileWriter::text8(i == 0x54 ? invitation : "t" + std::to_string(i)));
	writeFile("data/text_en_lang", language.build());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static Content content;
	Input in{data, size};
	QuillonManager& bridge = *content.Bridge;
	MenuFX* movie = content.Menus->GetMenuFX();

	QuietComms* transport = new QuietComms();
	const int devices = in.u8() % 40;
	for (int i = 0; i < devices; ++i)
	{
		const std::string name = in.bytes(in.u8());
		DeviceDetails* d = DeviceDetails::Create();
		d->SetName(name.data(), (unsigned)name.size());
		if (!transport->AddDevice(d, -1, true))
			DeviceDetails::Destroy(d);
	}
	transport->m_isServer = devices & 1;
	content.App->SetTransport(transport);

	bridge.OnlineDisabled = false;
	bridge.ErrorBoxShown = false;
	bridge.ErrorCode = 0;
	std::string rooms = in.bytes(in.u16());
	DataPacketLobby packet;
	packet.setMessageBody(reinterpret_cast<unsigned char*>(&rooms[0]), (int)rooms.size());
	bridge.OnMPListSessionSuccessWithGameParam(&packet);

	std::string friends = in.bytes(in.u16());
	bridge.Friends->processFriendsList(&friends[0]);

	bridge.Leaderboard->Rows.clear();
	const int rows = in.u8() % 16;
	for (int i = 0; i < rows; ++i)
	{
		KelvaraLeaderboard::Row row;
		row.name = in.bytes(in.u8());
		int* counts[] = {&row.position, &row.matches, &row.kills, &row.deaths, &row.headshots, &row.efficiency,
		                 &row.points, &row.rankVariation};
		for (int* c : counts)
			*c = (int)in.u32();
		bridge.Leaderboard->Rows.push_back(row);
	}
	bridge.Leaderboard->ReplyReceived = rows & 1;

	writeStrings(in.bytes(in.u8()));
	StringMgr::Get()->SetLanguage(LANGUAGE_EN);

	movie->PopAll();
	movie->PushMenu("page_commands");
	int sent = 0;
	while (!in.done() && sent++ < 64)
	{
		const char* command = kCommands[in.u8() % kCommandCount];
		const std::string argument = in.bytes(in.u8());
		if (std::strcmp(command, "DisplayError") == 0)
		{
			bridge.ErrorCode = (int)(argument.size() * 997) - 3000;
			bridge.DisplayError(bridge.ErrorCode);
		}
		else if (movie->GetCurrentState() == content.Page)
			content.Page->OnFSCommand(command, argument.c_str());
		else
			movie->FSCommand(command, argument.c_str());
		content.Page->check(bridge);
		// a later room list replaces the one the entries showed
		if (sent % 8 == 0)
			bridge.OnMPListSessionSuccessWithGameParam(&packet);
		content.Page->check(bridge);
		if (movie->GetStackSize() == 0)
			movie->PushMenu("page_commands");
	}
	content.App->SetTransport(nullptr);
	MenuBase::s_needOnlineDisconnect = MenuBase::s_needClearRoomData = false;
	return 0;
}
