#include "engine/video/TextureLanguage.h"

namespace ruv
{
namespace video
{

namespace
{
LanguageQuery g_languageQuery = nullptr;
}

void setLanguageQuery(LanguageQuery query)
{
	g_languageQuery = query;
}

s32 getCurrentLanguage()
{
	return g_languageQuery ? g_languageQuery() : -1;
}

} // namespace video
} // namespace ruv
