// Service replies, frames, touches and menu clicks through the messages,
// profile and trophy screens of the community UI, on a drawing context that
// draws nothing and a root stand-in without fonts or sprites. The input is a
// list of records:
//   'S' k             open screen k % 3 (messages, profile, trophy) over the last
//   'R' i f n1 n0 ... reply to function kFunctions[i % count]: f bit 0 a failure
//                     (error code: the first byte of the text), else the text
//                     of n1 * 256 + n0 bytes (cut at the input's end)
//   'T' k x y         a frame: update, the touch (kind k % 4, at 2x, y), paint
//   'M' i             a click of kClicks[i % count]
// Any other byte is skipped. No request leaves the process: no service address
// is configured. After every record the screen's bounds are checked.
#define QUILLON_VIDO 1
#include "community/screens/VidoStateProfile.h"
#include "community/screens/VidoStateTrophy.h"
#include "community/screens/VidoStateHandler.h"
#include "fuzz/VidoFuzzCommon.h"
#include "online/chat/QuillonChat.h"
#include "online/port/QuillonDebug.h"
#include "online/web/QuillonHttp.h"
#include "online/web/QuillonLogin.h"
#include "online/web/QuillonMessage.h"
#include "online/web/QuillonUser.h"
#include "online/web/QuillonUserFriend.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

template <class Component>
class Fed : public Component
{
public:
	void feed(std::string& reply)
	{
		this->m_http->SetResponseData(&reply[0], static_cast<int>(reply.size()));
		this->OnUpdateParse();
	}
};

enum Kind
{
	USER,
	MESSAGES,
	FRIENDS
};
struct Function
{
	Kind kind;
	int fid;
};
const Function kFunctions[] = {{USER, 14}, {USER, 50}, {USER, 63}, {USER, 71}, {USER, 81}, {USER, 82}, {USER, 84},
	{USER, 86}, {USER, 87}, {USER, 90}, {USER, 99}, {USER, 101}, {USER, 103}, {MESSAGES, 75}, {MESSAGES, 76},
	{MESSAGES, 77}, {MESSAGES, 78}, {MESSAGES, 92}, {MESSAGES, 93}, {MESSAGES, 94}, {FRIENDS, 59}, {FRIENDS, 61},
	{FRIENDS, 62}, {USER, 16}};
const int kClicks[] = {0, 1, 2048, 2049, 2052, 2053, 2304, 2305, 2306, 2817, 1792, 1793, 2560, 2561, 2562, 2563, 2564,
	2565, 2567, 2568, 2569, 2571};

void require(bool rule)
{
	if (!rule)
		std::abort();
}

class Root : public VidoStateHandler
{
public:
	bool PushVidoState(VidoState* screen) override
	{
		// text entry and friends screens are not shown here; the screen made
		// registered itself with the services, so the current one takes them
		// back, as it does when a pushed screen leaves
		delete screen;
		if (current)
			current->RegisterOnlineObject();
		return true;
	}
	bool PopVidoState(bool) override
	{
		popped = true;
		return true;
	}
	VidoState* GetCurState() override { return current; }
	void TerminateGame() override {}
	void ClearScreen() override {}
	CVidoFont* GetFont(int) override { return nullptr; }
	vido::CVidoGraphics* GetGraphics() override { return &graphics; }
	CVidoASprite* GetASprite(int) override { return nullptr; }
	void DrawButton(vido::_TouchRect) override {}
	void DrawImage(vido::CVidoImage*, int, int, int) override {}

	kvfuzz::VidoCountingGraphics graphics;
	VidoState* current = nullptr;
	bool popped = false;
};

void check(VidoState* screen)
{
	if (auto* m = dynamic_cast<VidoStateMessage*>(screen))
	{
		require(std::strlen(m->GetRecipient()) < VidoStateMessage::RECIPIENT_SIZE);
		require(std::strlen(m->GetTitle()) < VidoStateMessage::TITLE_SIZE);
		require(std::strlen(m->GetBody()) < VidoStateMessage::BODY_SIZE);
		require(m->GetScrollOffset() >= 0);
		require(m->GetSubState() >= 0 && m->GetSubState() <= 5);
		const int count = VidoState::m_gl_message->getMsgListCount();
		require(m->GetSelectedRow() >= -1 && m->GetSelectedRow() < (count > 0 ? count : 1) + 0);
		require(m->GetLinkStart() <= m->GetLinkEnd());
	}
	if (auto* p = dynamic_cast<VidoStateProfile*>(screen))
	{
		require(std::strlen(p->GetUserName()) < VidoStateProfile::NAME_SIZE);
		require(std::strlen(p->GetEmail()) < VidoStateProfile::EMAIL_SIZE);
		require(std::strlen(p->GetAvatarId()) < VidoStateProfile::AVATAR_ID_SIZE);
		require(std::strlen(p->GetPickedAvatarId()) < VidoStateProfile::PICKED_ID_SIZE);
		require(p->GetAvatarIndex() >= -1 && p->GetAvatarIndex() < (p->GetAvatarCount() > 0 ? p->GetAvatarCount() : 1));
		require(p->GetCountry() >= 1 && p->GetCountry() <= 83);
		require(p->GetPage() >= 0 && p->GetPage() < (p->GetPageCount() > 0 ? p->GetPageCount() : 1));
	}
	if (auto* t = dynamic_cast<VidoStateTrophy*>(screen))
	{
		require(t->GetCurrentGame() >= 0 && (t->GetGameCount() == 0 || t->GetCurrentGame() < t->GetGameCount()));
		for (int g = 0; g < t->GetGameCount(); ++g)
		{
			require(t->GetGridScroll(g) <= 0);
			const VidoGameInfo* game = t->GetUserGame(g);
			require(std::strlen(game->name) < sizeof(game->name));
			require(game->trophyCount >= 0 && (game->trophyCount == 0 || game->trophies));
		}
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	vido::QL_DEBUG_SET_ENABLED(false);
	Root root;
	// the shared components, fed by hand; the screens find them made
	Fed<vido::QuillonUser>* user = new Fed<vido::QuillonUser>();
	Fed<vido::QuillonMessage>* message = new Fed<vido::QuillonMessage>();
	Fed<vido::QuillonUserFriend>* friends = new Fed<vido::QuillonUserFriend>();
	VidoState::m_gl_login = new vido::QuillonLogin();
	VidoState::m_gl_user = user;
	VidoState::m_gl_message = message;
	VidoState::m_gl_userFriend = friends;
	VidoState::m_gl_chat = new vido::QuillonChat();
	VidoState::m_instanceCount = 1;
	VidoState* screen = nullptr;
	auto open = [&](int k) {
		delete screen;
		screen = nullptr;
		root.current = nullptr;
		switch (k % 3)
		{
		case 0:
			screen = new VidoStateMessage(&root, nullptr);
			break;
		case 1:
			screen = new VidoStateProfile(&root);
			break;
		default:
			screen = new VidoStateTrophy(&root);
			break;
		}
		root.current = screen;
	};
	open(0);
	size_t i = 0;
	auto byte = [&]() -> int { return i < size ? data[i++] : 0; };
	while (i < size)
	{
		const int op = byte();
		if (op == 'S')
			open(byte());
		else if (op == 'R')
		{
			const Function& f = kFunctions[byte() % (sizeof(kFunctions) / sizeof(kFunctions[0]))];
			const bool failure = byte() & 1;
			size_t n = static_cast<size_t>(byte()) << 8;
			n |= static_cast<size_t>(byte());
			if (n > size - i)
				n = size - i;
			const std::string text(reinterpret_cast<const char*>(data + i), n);
			i += n;
			std::string reply = "f|" + std::to_string(f.fid) + "|r|" +
				(failure ? "e|" + std::to_string(static_cast<signed char>(n ? text[0] : 0)) + "|" : "s|" + text);
			if (f.kind == USER)
				user->feed(reply);
			else if (f.kind == MESSAGES)
				message->feed(reply);
			else
				friends->feed(reply);
		}
		else if (op == 'T')
		{
			vido::_event e{};
			e.kind = byte() % 4;
			e.pressed = e.kind == vido::_event::PRESS;
			e.x = byte() * 2;
			e.y = byte();
			screen->UpdateAnimation();
			screen->HandleEvent(e);
			screen->Paint();
		}
		else if (op == 'M')
			screen->OnMenuItemClicked(kClicks[byte() % (sizeof(kClicks) / sizeof(kClicks[0]))]);
		check(screen);
	}
	delete screen;
	delete VidoState::m_gl_login;
	delete VidoState::m_gl_user;
	delete VidoState::m_gl_message;
	delete VidoState::m_gl_userFriend;
	delete VidoState::m_gl_chat;
	VidoState::m_gl_login = nullptr;
	VidoState::m_gl_user = nullptr;
	VidoState::m_gl_message = nullptr;
	VidoState::m_gl_userFriend = nullptr;
	VidoState::m_gl_chat = nullptr;
	VidoState::m_instanceCount = 0;
	return 0;
}
