#include "community/CVido.h"

#include "community/graphics/CVidoResourceManager.h"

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
