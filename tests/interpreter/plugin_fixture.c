/* A scenario plug-in as a game would ship one, built by the tests as a shared object. It sees the
   engine only through the record it is handed, declared here as a plug-in's author would. It
   keeps its counts in bank Z of the engine, so that the tests read them after it is unloaded:
   Z[1990] loads, Z[1991] inits, Z[1992] frees. */
#include <stdint.h>

struct ImageBankFields {
  void** pixels;
  int32_t* width;
  int32_t* height;
};
struct AllocBankFields {
  void** data;
  int32_t* count;
};
struct PluginInterface {
  int32_t size;
  int32_t padding4;
  void* mainWindow;
  int32_t* intBanks[6];
  int32_t* bankG;
  int32_t* bankZ;
  void* strBankS;
  void* strBankM;
  struct ImageBankFields imageBanks[16];
  const char* folders[6];
  struct AllocBankFields allocBanks[3];
};

static struct PluginInterface* engine;

void sunfable_dll_func_load(struct PluginInterface* record, int size) {
  if (size != (int)sizeof(struct PluginInterface) || record->size != size) return;
  engine = record;
  int32_t* a = engine->intBanks[0];
  a[1] = a[0] + 1;
  a[2] = *engine->imageBanks[3].width;
  a[3] = *engine->imageBanks[3].height;
  a[4] = engine->folders[0][0];
  ++engine->bankZ[1990];
}

void sunfable_dll_func_init(void) {
  if (engine != 0) ++engine->bankZ[1991];
}

void sunfable_dll_func_free(void) {
  if (engine != 0) ++engine->bankZ[1992];
}

int sunfable_dll_func_call(int p1, int p2, int p3, int p4, int p5) {
  return p1 + 10 * p2 + 100 * p3 + 1000 * p4 + 10000 * p5;
}
