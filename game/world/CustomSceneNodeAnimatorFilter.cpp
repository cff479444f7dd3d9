#include "game/world/CustomSceneNodeAnimatorFilter.h"

#include "engine/collada/ISceneNodeAnimator.h"
#include "engine/os/os.h"

#include <cstring>

CustomSceneNodeAnimatorFilter::~CustomSceneNodeAnimatorFilter() { delete[] indices; }

namespace
{

//! Whether uri holds name immediately followed by "-".
bool holdsNameThenDash(const char* uri, const char* name)
{
	const size_t n = std::strlen(name);
	// an empty name is found at the terminator too: the search stops there
	for (const char* at = std::strstr(uri, name); at; at = *at ? std::strstr(at + 1, name) : nullptr)
		if (at[n] == '-')
			return true;
	return false;
}

} // namespace

int CustomSceneNodeAnimatorFilter::CompileFilter(
	const char** names, int nameCount, ruv::collada::ISceneNodeAnimator* animator)
{
	delete[] indices;
	indices = nullptr;
	count = 0;
	if (!animator || !names || nameCount <= 0)
		return 0;
	int found[MaxIndices];
	int n = 0;
	bool full = false;
	const int targets = animator->getTargetCount();
	for (int i = 0; i < targets && !full; ++i)
	{
		const char* uri = animator->getBindURI(i);
		if (!uri)
			continue;
		for (int k = 0; k < nameCount; ++k)
		{
			if (!names[k] || !holdsNameThenDash(uri, names[k]))
				continue;
			// the list is fixed storage: more matches than it holds are left out
			if (n == MaxIndices)
			{
				ruv::os::Printer::log("Animation filter holds 128 targets; the others are left out", names[k],
					ruv::ELL_WARNING);
				full = true;
				break;
			}
			found[n++] = i;
		}
	}
	if (n)
	{
		indices = new int[n];
		std::memcpy(indices, found, sizeof(int) * (size_t)n);
	}
	count = n;
	return n;
}
