#include "engine/collada/CResFileManager.h"

namespace ruv
{
namespace collada
{

CResFileManager* CResFileManager::s_Inst = nullptr;

CResFileManager::CResFileManager(VezirariDevice* device) : Device(device), AutoUnload(true) { s_Inst = this; }

CResFileManager::~CResFileManager() {}

} // namespace collada
} // namespace ruv
