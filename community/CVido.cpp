#include "community/CVido.h"

#include "community/graphics/CVidoResourceManager.h"

#include <string>

CVido* g_pVidoInstance = nullptr;

CVido::CVido(void*, void*, void*, int, char*, bool) : m_resourceManager(new vido::CVidoResourceManager())
{
	g_pVidoInstance = this;
}

CVido::~CVido()
{
	delete m_resourceManager;
	// streams made after the root is gone must not reach its freed manager
	if (g_pVidoInstance == this)
		g_pVidoInstance = nullptr;
}

vido::CVidoResourceManager* GetResourceManager()
{
	return g_pVidoInstance ? g_pVidoInstance->GetResourceManager() : nullptr;
}

namespace
{
struct TrophyFile
{
	bool bound = false;
	std::string account;
	std::vector<unsigned char> flags;
	std::vector<int> notified;
};

TrophyFile& trophyFile()
{
	static TrophyFile file;
	return file;
}
} // namespace

int CVido::Update()
{
	++m_frames;
	return m_closing ? 1 : 0;
}

void CVido::handleTouch(float, float, bool) { ++m_touches; }

void CVido::NotifyTrophy(int index) { trophyFile().notified.push_back(index); }

const std::vector<int>& CVido::NotifiedTrophies() { return trophyFile().notified; }

const char* CVido::ReadTrophyAccount() { return trophyFile().bound ? trophyFile().account.c_str() : nullptr; }

const unsigned char* CVido::LoadTrophyData(const char* account, int* count)
{
	const TrophyFile& file = trophyFile();
	if (count)
		*count = 0;
	if (!account || !file.bound || file.account != account || file.flags.empty())
		return nullptr;
	if (count)
		*count = (int)file.flags.size();
	return file.flags.data();
}

void CVido::StoreTrophyData(const char* account, const unsigned char* flags, int count)
{
	TrophyFile& file = trophyFile();
	file.bound = account != nullptr;
	file.account = account ? account : "";
	file.flags.assign(flags, flags + (count > 0 && flags ? count : 0));
}
