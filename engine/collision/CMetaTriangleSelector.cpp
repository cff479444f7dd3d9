#include "engine/collision/CMetaTriangleSelector.h"

#include "engine/collision/CTriangleSelector.h"
#include "engine/os/os.h"

namespace ruv
{
namespace scene
{

CMetaTriangleSelector::~CMetaTriangleSelector() { removeAllTriangleSelectors(); }

s32 CMetaTriangleSelector::getTriangleCount() const
{
	// a sum past the int range says nothing useful; it stops at the largest count
	s64 total = 0;
	for (u32 i = 0; i < Selectors.size(); ++i)
	{
		const s32 c = Selectors[i]->getTriangleCount();
		if (c > 0)
			total += c;
	}
	return total > 0x7fffffff ? 0x7fffffff : (s32)total;
}

template <class Query>
void CMetaTriangleSelector::collect(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
	Query query) const
{
	const s32 capacity = clampCapacity(arraySize, arraySize);
	s32 written = 0;
	for (u32 i = 0; i < Selectors.size(); ++i)
	{
		s32 c = 0;
		query(Selectors[i], triangles + written, capacity - written, c);
		// a member answering more than it was given, or a negative count, must not move
		// the write position outside the caller's array
		if (c > 0)
			written += c < capacity - written ? c : capacity - written;
	}
	outTriangleCount = written;
}

void CMetaTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
	const core::matrix4* transform) const
{
	collect(triangles, arraySize, outTriangleCount,
		[transform](const ITriangleSelector* s, core::triangle3df* t, s32 n, s32& c)
		{ s->getTriangles(t, n, c, transform); });
}

void CMetaTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
	const core::aabbox3d<f32>& box, const core::matrix4* transform) const
{
	collect(triangles, arraySize, outTriangleCount,
		[&box, transform](const ITriangleSelector* s, core::triangle3df* t, s32 n, s32& c)
		{ s->getTriangles(t, n, c, box, transform); });
}

void CMetaTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
	const core::line3d<f32>& line, const core::matrix4* transform) const
{
	collect(triangles, arraySize, outTriangleCount,
		[&line, transform](const ITriangleSelector* s, core::triangle3df* t, s32 n, s32& c)
		{ s->getTriangles(t, n, c, line, transform); });
}

bool CMetaTriangleSelector::contains(const ITriangleSelector* selector) const
{
	if (selector == this)
		return true;
	for (u32 i = 0; i < Selectors.size(); ++i)
	{
		if (Selectors[i] == selector)
			return true;
		const CMetaTriangleSelector* meta = dynamic_cast<const CMetaTriangleSelector*>(Selectors[i]);
		if (meta && meta->contains(selector))
			return true;
	}
	return false;
}

void CMetaTriangleSelector::addTriangleSelector(ITriangleSelector* toAdd)
{
	if (!toAdd)
		return;
	// a selector holding this one would make every query recurse without end
	const CMetaTriangleSelector* meta = dynamic_cast<const CMetaTriangleSelector*>(toAdd);
	if (meta && meta->contains(this))
	{
		os::Printer::log("Refused a triangle selector that contains the meta selector itself.", ELL_WARNING);
		return;
	}
	Selectors.push_back(toAdd);
	toAdd->grab();
}

bool CMetaTriangleSelector::removeTriangleSelector(ITriangleSelector* toRemove)
{
	for (u32 i = 0; i < Selectors.size(); ++i)
	{
		if (Selectors[i] == toRemove)
		{
			Selectors[i]->drop();
			Selectors.erase(i);
			return true;
		}
	}
	return false;
}

void CMetaTriangleSelector::removeAllTriangleSelectors()
{
	for (u32 i = 0; i < Selectors.size(); ++i)
		Selectors[i]->drop();
	Selectors.clear();
}

} // namespace scene
} // namespace ruv
