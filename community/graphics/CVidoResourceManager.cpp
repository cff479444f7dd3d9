#include "community/graphics/CVidoResourceManager.h"

#include "community/graphics/CVidoResFile.h"
#include "community/graphics/CVidoStream.h"

namespace vido
{

CVidoResourceManager::CVidoResourceManager()
{
	m_slots[0] = m_slots[1] = nullptr;
}

void CVidoResourceManager::AddResFile(CVidoResFile* pack)
{
	for (CVidoResFile*& slot : m_slots)
	{
		if (slot == pack)
			return;
		if (!slot)
		{
			slot = pack;
			return;
		}
	}
}

void CVidoResourceManager::RemoveResFile(CVidoResFile* pack)
{
	for (CVidoResFile*& slot : m_slots)
		if (slot == pack)
		{
			slot = nullptr;
			return;
		}
}

void CVidoResourceManager::FindRecord(const char* name, VidoResRecord** record, CVidoResFile** pack, int& size)
{
	*record = nullptr;
	*pack = nullptr;
	size = 0;
	for (CVidoResFile* slot : m_slots)
	{
		if (!slot)
			continue;
		*pack = slot;
		if (VidoResRecord* r = slot->FindRecord(name))
		{
			*record = r;
			size = slot->GetRecordSize(r);
			return;
		}
	}
}

CVidoMemoryStream* CVidoResourceManager::GetResourceAsStream(const char* name)
{
	VidoResRecord* record = nullptr;
	CVidoResFile* pack = nullptr;
	int size = 0;
	FindRecord(name, &record, &pack, size);
	if (record)
	{
		CVidoMemoryStream* stream = new CVidoMemoryStream(size);
		// a record that fails to inflate gives an empty stream, not stale bytes
		if (stream->GetBuffer() && pack->ReadRecord(record, stream->GetBuffer(), static_cast<unsigned>(size)) != 0)
			stream->Close();
		return stream;
	}
	CVidoFileStream file;
	if (!file.Open(name, VIDO_FILE_READ))
		return nullptr;
	CVidoMemoryStream* stream = new CVidoMemoryStream(file.GetLength());
	file.Read(stream->GetBuffer(), stream->GetLength());
	return stream;
}

} // namespace vido
