#include "tools/writers/ObjectiveTreeWriter.h"

#include "tools/writers/GameDataWriter.h"

namespace kvtest
{

namespace
{

void put(std::string& s, int32_t v) { putBE32(s, (uint32_t)v); }

void putText(std::string& s, const std::string& text)
{
	put(s, (int32_t)text.size());
	s += text;
}

void putRecord(std::string& s, const ObjectiveRecord& r)
{
	put(s, r.kind);
	const std::vector<std::string> markers = r.markers.empty() ? std::vector<std::string>{""} : r.markers;
	put(s, r.markerCountOverride != -1 ? r.markerCountOverride : (int32_t)markers.size());
	for (const std::string& m : markers)
		putText(s, m);
	put(s, r.valueA);
	put(s, r.completionKind);
	put(s, r.textA);
	putText(s, r.protectedName);
	put(s, r.hudSprite);
	put(s, r.flag);
	put(s, r.startSound);
	putText(s, r.targetName);
	put(s, r.textB);
	if (r.kind != 1)
		return;
	put(s, r.childCountOverride != -1 ? r.childCountOverride : (int32_t)r.children.size());
	for (const ObjectiveRecord& c : r.children)
		putRecord(s, c);
	put(s, r.restrictionCountOverride != -1 ? r.restrictionCountOverride : (int32_t)r.restrictions.size());
	for (const ObjectiveRecord& c : r.restrictions)
		putRecord(s, c);
}

} // namespace

ObjectiveRecord ObjectiveRecord::objective(const std::string& target, int32_t completion,
	const std::vector<std::string>& markers, int32_t textA)
{
	ObjectiveRecord r;
	r.targetName = target;
	r.completionKind = completion;
	r.markers = markers;
	r.textA = textA;
	return r;
}

ObjectiveRecord ObjectiveRecord::list(const std::vector<ObjectiveRecord>& children,
	const std::vector<ObjectiveRecord>& restrictions)
{
	ObjectiveRecord r;
	r.kind = 1;
	r.completionKind = -1;
	r.children = children;
	r.restrictions = restrictions;
	return r;
}

std::string ObjectiveRecord::build() const
{
	std::string s;
	putRecord(s, *this);
	return s;
}

} // namespace kvtest
