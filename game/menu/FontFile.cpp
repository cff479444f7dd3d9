#include "game/menu/FontFile.h"

#include "game/app/Application.h"
#include "game/io/FileManager.h"
#include "game/text/StringMgr.h"

#include <cstring>

namespace
{
const int kDefaultFont = 412;
const int kLanguageFont = 413;
const int kKeySize = 64;
const char kSuffix[] = "_ttf";
} // namespace

bool get_fontfile(const char* name, bool, bool, char* output, int size)
{
	if (!name || !output || size <= 0)
		return false;
	FileManager* files = FileManager::s_mgr;
	Application* app = Application::s_instance;
	if (!files || !app)
		return false;
	int id = -1;
	const size_t length = std::strlen(name);
	// a name whose key does not fit has no resource of its own
	if (length + sizeof(kSuffix) <= static_cast<size_t>(kKeySize))
	{
		char key[kKeySize];
		std::memcpy(key, name, length);
		std::memcpy(key + length, kSuffix, sizeof(kSuffix));
		for (char* c = key; *c; ++c)
			if (*c >= 'A' && *c <= 'Z')
				*c = static_cast<char>(*c - 'A' + 'a');
		id = files->_GetId(key);
	}
	StringMgr* strings = StringMgr::Get();
	const int language = strings ? strings->getCurrentLanguage() : -1;
	if (id == -1)
		id = kDefaultFont;
	else if (language == 5 || language == 6)
		id = kLanguageFont;
	const char* listed = files->_GetDvdName(id);
	if (!listed)
		return false;
	const char* path = app->GetResourcePath(listed);
	const size_t pathLength = std::strlen(path);
	if (pathLength >= static_cast<size_t>(size))
		return false;
	std::memcpy(output, path, pathLength + 1);
	return true;
}
