#include "swf/movie/tag_loaders.h"

#include "swf/base/hash.h"

namespace vqswf
{

namespace
{
hash<int, loader_function>& loaders()
{
	static hash<int, loader_function> s_tag_loaders;
	return s_tag_loaders;
}
} // namespace

void register_tag_loader(int tag_type, loader_function loader) { loaders().add(tag_type, loader); }

bool get_tag_loader(int tag_type, loader_function* out)
{
	loader_function found = nullptr;
	if (!loaders().get(tag_type, &found))
		return false;
	if (out)
		*out = found;
	return true;
}

bool is_tag_loaders_initialized()
{
	loaders().reserve(96);
	return loaders().size() > 0;
}

void clears_tag_loaders() { loaders().clear(); }

} // namespace vqswf
