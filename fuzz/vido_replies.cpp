// Bytes as the replies and chat callbacks the community screens receive: the
// login, menu, friends (with the comparison), chat and invitation screens, one
// chosen by the first byte, then records of [kind][function id][length][bytes]
// delivered in order, so that the screens' request chains advance. Drawing goes
// to a counting context; pictures land in "Vido_Data" of a folder of this
// process and nowhere else.
#define QUILLON_VIDO 1
#include "community/CVido.h"
#include "community/screens/VidoStateChat.h"
#include "community/screens/VidoStateChatInvitation.h"
#include "community/screens/VidoStateFriends.h"
#include "community/screens/VidoStateHandler.h"
#include "community/screens/VidoStateLogin.h"
#include "community/screens/VidoStateMenu.h"
#include "fuzz/VidoFuzzCommon.h"
#include "online/chat/QuillonChat.h"
#include "online/chat/QuillonChatRoom.h"
#include "online/port/QuillonDebug.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
std::string folderName() { return "/tmp/kv_fuzz_vido_replies_" + std::to_string(getpid()); }

void clearFolder(const std::string& dir)
{
	if (DIR* d = opendir(dir.c_str()))
	{
		while (dirent* e = readdir(d))
			if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, ".."))
				std::remove((dir + "/" + e->d_name).c_str());
		closedir(d);
	}
}

const std::string& folder()
{
	static const std::string dir = [] {
		const std::string d = folderName();
		mkdir(d.c_str(), 0755);
		mkdir((d + "/Vido_Data").c_str(), 0755);
		std::atexit([] {
			clearFolder(folderName() + "/Vido_Data");
			rmdir((folderName() + "/Vido_Data").c_str());
			clearFolder(folderName());
			rmdir(folderName().c_str());
		});
		return d;
	}();
	return dir;
}

struct InFolder
{
	char old[4096];
	bool ok;
	InFolder() : ok(getcwd(old, sizeof(old)) != nullptr && chdir(folder().c_str()) == 0) {}
	~InFolder()
	{
		if (ok && chdir(old) != 0)
			__builtin_trap();
	}
};

//! The screens' handler without a root: no fonts or sprites, a counting context,
//! a stack the screens may push onto and pop from.
class FuzzHandler : public VidoStateHandler
{
public:
	~FuzzHandler()
	{
		// the last screen deletes the shared components
		for (auto it = m_stack.rbegin(); it != m_stack.rend(); ++it)
			delete *it;
	}
	bool PushVidoState(VidoState* screen) override
	{
		if (!screen || m_stack.size() >= 19)
			return false;
		m_stack.push_back(screen);
		return true;
	}
	bool PopVidoState(bool switchState) override
	{
		// popped screens are kept until the end of the input, as the root keeps them for a frame
		if (m_top() <= 1)
			return false;
		m_popped.push_back(m_stack.back());
		m_stack.pop_back();
		if (switchState)
			m_stack.back()->SwitchState();
		return true;
	}
	VidoState* GetCurState() override { return m_stack.empty() ? nullptr : m_stack.back(); }
	void TerminateGame() override {}
	void ClearScreen() override {}
	CVidoFont* GetFont(int) override { return nullptr; }
	vido::CVidoGraphics* GetGraphics() override { return &m_graphics; }
	CVidoASprite* GetASprite(int) override { return nullptr; }
	void DrawButton(vido::_TouchRect) override {}
	void DrawImage(vido::CVidoImage*, int, int, int) override {}
	void deletePopped()
	{
		for (VidoState* s : m_popped)
			delete s;
		m_popped.clear();
	}

private:
	size_t m_top() const { return m_stack.size(); }
	std::vector<VidoState*> m_stack;
	std::vector<VidoState*> m_popped;
	kvfuzz::VidoCountingGraphics m_graphics;
};

const int kFids[] = {0, 11, 15, 16, 17, 52, 59, 60, 61, 63, 67, 68, 70, 73, 74, 75, 77, 81, 84, 85, 86, 87, 88, 89,
	90, 98, 99, 101};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	InFolder here;
	if (!here.ok || size < 1)
		return 0;
	vido::QL_DEBUG_SET_ENABLED(false);
	VidoState::m_iKeepFailedCount = 0;
	{
		FuzzHandler handler;
		handler.PushVidoState(new VidoStateLogin(&handler));
		VidoState* screen = nullptr;
		switch (data[0] % 5)
		{
		case 0:
			screen = handler.GetCurState();
			break;
		case 1:
			screen = new VidoStateMenu(&handler);
			break;
		case 2:
			screen = new VidoStateFriends(&handler, nullptr);
			break;
		case 3:
		{
			std::string address = "1-alice@conference.test.local", name = "1-alice", nick = "alice";
			screen = new VidoStateChat(&handler, new vido::QuillonChatRoom(VidoState::m_gl_chat, address, name, nick));
			break;
		}
		default:
			screen = new VidoStateChatInvitation(&handler, handler.GetCurState());
			break;
		}
		if (screen != handler.GetCurState())
			handler.PushVidoState(screen);
		size_t at = 1;
		while (at + 4 <= size && handler.GetCurState())
		{
			const uint8_t kind = data[at];
			const int fid = kFids[data[at + 1] % (sizeof(kFids) / sizeof(kFids[0]))];
			size_t length = static_cast<size_t>(data[at + 2] | data[at + 3] << 8);
			at += 4;
			if (length > size - at)
				length = size - at;
			// the reply exactly as long as it is, terminated as the client hands it over
			std::unique_ptr<char[]> reply(new char[length + 1]);
			std::memcpy(reply.get(), data + at, length);
			reply[length] = '\0';
			at += length;
			VidoState* top = handler.GetCurState();
			// the texts of a chat callback: the parts between zero bytes
			std::vector<const char*> parts;
			for (size_t i = 0; i <= length && parts.size() < 5; ++i)
				if (i == 0 || reply[i - 1] == '\0')
					parts.push_back(reply.get() + i);
			while (parts.size() < 5)
				parts.push_back("");
			switch (kind % 8)
			{
			case 0:
			case 1:
			case 2:
				top->OnRequestSuccess(fid, reply.get(), static_cast<int>(std::strlen(reply.get())));
				break;
			case 3:
				top->OnRequestFailure(fid, static_cast<int8_t>(kind));
				break;
			case 4:
				top->OnChatRoomMessage(parts[0], parts[1], parts[2]);
				break;
			case 5:
				top->OnChatRoomPresence(parts[0], parts[1], data[at - length - 3] % 7);
				break;
			case 6:
				top->OnChatRoomInvitation(parts[0], parts[1], parts[2], parts[3], parts[4]);
				break;
			default:
				top->OnMenuItemClicked(fid < 20 ? 1792 + (fid & 1) : 3072 + fid % 8);
				break;
			}
			if (handler.GetCurState())
				handler.GetCurState()->Paint();
		}
		handler.deletePopped();
	}
	// whatever the screens cached stayed in the data folder: nothing else appears
	if (DIR* d = opendir("."))
	{
		while (dirent* e = readdir(d))
			if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0 &&
				std::strcmp(e->d_name, "Vido_Data") != 0)
				__builtin_trap();
		closedir(d);
	}
	clearFolder(folder() + "/Vido_Data");
	return 0;
}
