/*
 * Owns the one session of the process and gives the kernel layer its partitions, entities,
 * attribute definitions and journal. kernel_start builds the session, and the functions after it
 * work on that shared object until kernel_stop drops it. A lookup by tag goes through
 * partition_of, while new entities land in the current partition, which a Partition_Scope can
 * switch for a while. Public entries that depend on settled partitions first close interrupted
 * calls. Internal helpers such as new_tag and current_partition expect a running session and do
 * not test for one.
 */
#include "platform/kernel/core/session.h"

#include "platform/kernel/kernel_tokens.h"

#include <cstdlib>
#include <cstring>

namespace kernel {

// Of a type that a signal handler may write; end_work and close_interrupted_calls read it and
// clear it.
volatile std::sig_atomic_t abort_requested = 0;

namespace {

std::unique_ptr<Session> the_session;

Partition& add_partition(Session& s)
{
    auto partition = std::make_unique<Partition>();
    // An id is the vector index plus one, and the code that sets the current partition relies on
    // this by subtracting one. Partitions are held by pointer, so references to them survive
    // growth of the vector.
    partition->id = static_cast<int>(s.partitions.size()) + 1;
    s.partitions.push_back(std::move(partition));
    return *s.partitions.back();
}

// The types the host session defines itself; looked up, never defined, by callers.
void define_system_attributes()
{
    const char* names[] = {"SDL/TYSA_COLOUR", "SDL/TYSA_TRANSLUCENCY", "SDL/TYSA_DENSITY"};
    // Runs parallel to names: the number of real fields of each type, three for the colour and one
    // for the others.
    const int nfields[] = {3, 1, 1};
    for (int i = 0; i < 3; ++i) {
        Attrib_Def def;
        def.name = names[i];
        def.attrib_class = KI_attclass_system;
        def.owners = {KI_class_body, KI_class_face, KI_class_edge, KI_class_vertex};
        def.fields.assign(static_cast<size_t>(nfields[i]), KI_field_real);
        define_attrib(def);
    }
}

// Finds word only as a whole entry between commas, spaces or the ends of the list. In
// "xno_roll_marks,no_roll_marks" the first hit is passed over because of the x before it, and the
// second counts. The word must not be empty, as the search moves on by its length.
bool has_word(const char* list, const char* word)
{
    if (list == nullptr) return false;
    const size_t n = std::strlen(word);
    for (const char* p = list; (p = std::strstr(p, word)) != nullptr; p += n) {
        const bool starts = p == list || p[-1] == ',' || p[-1] == ' ';
        const bool ends = p[n] == '\0' || p[n] == ',' || p[n] == ' ';
        if (starts && ends) return true;
    }
    return false;
}

// The environment is read here once; nothing reads it per call.
int read_environment(Session& s)
{
    const char* options = std::getenv("QUILLON_KERNEL_OPTIONS");
    // The environment can only switch these options on; it does not clear one that the caller of
    // kernel_start has set.
    if (has_word(options, "no_roll_marks")) s.options.no_roll_marks = true;
    if (has_word(options, "no_system_attributes")) s.options.no_system_attributes = true;
    const char* journal = std::getenv("QUILLON_KERNEL_JOURNAL");
    if (journal != nullptr && *journal != '\0') kernel_journal_to_file(journal);
    const char* faults = std::getenv("QUILLON_KERNEL_FAULTS");
    if (faults != nullptr && !parse_fault_list(faults, &s.faults)) return KI_bad_argument;
    return 0;
}

void close_journal_file(Session& s)
{
    // Only a file opened here is closed; stderr is used without being owned.
    if (s.journal_file != nullptr && s.journal_owned) std::fclose(s.journal_file);
    s.journal_file = nullptr;
    s.journal_owned = false;
}

} // namespace

Session* session()
{
    return the_session.get();
}

bool journal_on()
{
    const Session* s = the_session.get();
    return s != nullptr && (s->journal_file != nullptr || s->journal_memory);
}

void journal_write(const std::string& line)
{
    Session* s = the_session.get();
    if (s == nullptr) return;
    if (s->journal_file != nullptr) {
        std::fputs(line.c_str(), s->journal_file);
        std::fputc('\n', s->journal_file);
        // Flushed line by line, so that the lines of finished calls are out even if the process
        // dies in the next one.
        std::fflush(s->journal_file);
    }
    if (s->journal_memory) {
        s->journal_text += line;
        s->journal_text += '\n';
    }
}

Partition& current_partition()
{
    return *the_session->partitions[the_session->current];
}

Partition* partition_of(int tag)
{
    Session* s = the_session.get();
    if (s == nullptr) return nullptr;
    Partition& cur = current_partition();
    // The current partition is tried first, which is the usual case and also decides when a tag is
    // present in more than one.
    if (cur.find(tag) != nullptr) return &cur;
    for (auto& p : s->partitions)
        if (p->find(tag) != nullptr) return p.get();
    return nullptr;
}

// Makes the partition holding tag the current one, so that entities created within the scope join
// it there. An unknown tag changes nothing.
Partition_Scope::Partition_Scope(int tag)
{
    Session* s = the_session.get();
    const Partition* holder = partition_of(tag);
    if (s == nullptr || holder == nullptr) return;
    previous_ = s->current;
    s->current = holder->id - 1;
}

Partition_Scope::~Partition_Scope()
{
    // The session may have ended inside the scope, hence the second test.
    if (previous_ >= 0 && the_session) the_session->current = previous_;
}

const Entity* find_entity(int tag)
{
    Partition* p = partition_of(tag);
    return p == nullptr ? nullptr : p->find(tag);
}

Entity* edit_entity(int tag)
{
    Partition* p = partition_of(tag);
    return p == nullptr ? nullptr : p->edit(tag);
}

void erase_entity(int tag)
{
    if (Partition* p = partition_of(tag)) p->erase(tag);
}

// One counter serves the whole session, so entities of different partitions and attribute
// definitions draw distinct tags from it.
int new_tag()
{
    return the_session->next_tag++;
}

Entity& create_entity(int cls)
{
    auto entity = std::make_shared<Entity>();
    entity->tag = new_tag();
    entity->cls = cls;
    Partition& p = current_partition();
    // Unlike the tag, the identifier is counted per partition, so two partitions may use the same
    // one.
    entity->identifier = p.next_identifier++;
    return p.insert(std::move(entity));
}

// Draws on neither new_tag nor next_identifier: the caller answers for both numbers being free in
// the current partition.
Entity& create_entity_as(int cls, int tag, int identifier)
{
    auto entity = std::make_shared<Entity>();
    entity->tag = tag;
    entity->cls = cls;
    entity->identifier = identifier;
    return current_partition().insert(std::move(entity));
}

const Attrib_Def* find_attrib_def(int tag)
{
    const auto it = the_session->attrib_defs.find(tag);
    return it == the_session->attrib_defs.end() ? nullptr : &it->second;
}

const Attrib_Def* find_attrib_def(const std::string& name)
{
    for (const auto& [tag, def] : the_session->attrib_defs)
        if (def.name == name) return &def;
    return nullptr;
}

// Stores a copy under a fresh tag, whatever tag def carried. A name that is already defined is not
// turned away but gets a second definition.
int define_attrib(const Attrib_Def& def)
{
    Attrib_Def copy = def;
    copy.tag = new_tag();
    the_session->attrib_defs[copy.tag] = copy;
    return copy.tag;
}

} // namespace kernel

using namespace kernel;

namespace {
// Kept outside the session so that it survives kernel_stop: 0 before the first start, then one
// higher for each session. A start that fails on its environment counts too.
long session_serial = 0;
} // namespace

int kernel_start(const Kernel_Start_Options* options)
{
    if (the_session) return KI_bad_argument;
    ++session_serial;
    the_session = std::make_unique<Session>();
    Session& s = *the_session;
    // The caller's options go in before the environment is read, which may then add to them.
    if (options != nullptr) s.options = *options;
    s.journal_memory = s.options.journal_in_memory;
    s.interface_params[KI_param_self_int_check] = 1;
    s.interface_params[KI_param_attach_lenient] = 0;
    add_partition(s);
    abort_requested = 0;
    if (!s.options.ignore_environment && read_environment(s) != 0) {
        // The journal variable is handled before the fault list, so a file may already be open
        // when a bad fault list makes the start fail.
        close_journal_file(s);
        the_session.reset();
        return KI_bad_argument;
    }
    // Each definition takes a tag from new_tag, so leaving them out shifts the tags of the
    // entities created later.
    if (!s.options.no_system_attributes) define_system_attributes();
    return 0;
}

int kernel_stop()
{
    if (!the_session) return KI_no_session;
    // Done while the journal is still open, so that interrupted calls get their lines.
    close_interrupted_calls();
    close_journal_file(*the_session);
    the_session.reset();
    return 0;
}

bool kernel_started()
{
    return the_session != nullptr;
}

long kernel_session_serial()
{
    return session_serial;
}

int kernel_create_partition(int* partition)
{
    if (!the_session) return KI_no_session;
    close_interrupted_calls();
    if (partition == nullptr) return KI_bad_argument;
    *partition = add_partition(*the_session).id;
    return 0;
}

int kernel_set_current_partition(int partition)
{
    if (!the_session) return KI_no_session;
    // Must come before the change below: closing an interrupted call puts back the partition that
    // was current when its work began, and would overwrite the new choice.
    close_interrupted_calls();
    // Ids start at 1. The range is tested first, so the index into partitions is valid when
    // dropped is read.
    if (partition < 1 || partition > static_cast<int>(the_session->partitions.size()) ||
        the_session->partitions[static_cast<size_t>(partition - 1)]->dropped)
        return KI_bad_argument;
    the_session->current = partition - 1;
    return 0;
}

int kernel_ask_current_partition(int* partition)
{
    if (!the_session) return KI_no_session;
    if (partition == nullptr) return KI_bad_argument;
    *partition = current_partition().id;
    return 0;
}

int kernel_partition_of(int tag, int* partition)
{
    if (!the_session) return KI_no_session;
    close_interrupted_calls();
    if (partition == nullptr) return KI_bad_argument;
    const Partition* p = partition_of(tag);
    if (p == nullptr) return KI_bad_tag;
    *partition = p->id;
    return 0;
}

int kernel_entity_count()
{
    // Entities of an interrupted call are rolled back before the count. Only the current partition
    // is counted, and without a session the answer is 0.
    close_interrupted_calls();
    return the_session ? static_cast<int>(current_partition().entities.size()) : 0;
}

int kernel_next_tag()
{
    close_interrupted_calls();
    return the_session ? the_session->next_tag : 0;
}

int kernel_journal_to_file(const char* path)
{
    if (!the_session) return KI_no_session;
    // The old file is closed whatever follows: null thus turns the file journal off, and a path
    // that cannot be opened leaves it off.
    close_journal_file(*the_session);
    if (path == nullptr) return 0;
    if (std::strcmp(path, "-") == 0) {
        the_session->journal_file = stderr;
        return 0;
    }
    FILE* f = std::fopen(path, "a");
    if (f == nullptr) return KI_bad_argument;
    the_session->journal_file = f;
    the_session->journal_owned = true;
    return 0;
}

int kernel_journal_in_memory(bool on)
{
    if (!the_session) return KI_no_session;
    // Switching off keeps the text gathered so far; kernel_journal_clear empties it.
    the_session->journal_memory = on;
    return 0;
}

std::string kernel_journal_text()
{
    close_interrupted_calls();
    return the_session ? the_session->journal_text : std::string();
}

void kernel_journal_clear()
{
    if (the_session) the_session->journal_text.clear();
}

int kernel_journal_append(const std::string& line)
{
    if (!the_session) return KI_no_session;
    // Closed first so that the lines of interrupted calls stand before this one.
    close_interrupted_calls();
    if (journal_on()) journal_write(line);
    return 0;
}

bool kernel_journal_on()
{
    return journal_on();
}

int kernel_inject_faults(const char* text)
{
    if (!the_session) return KI_no_session;
    return parse_fault_list(text, &the_session->faults) ? 0 : KI_bad_argument;
}

void kernel_clear_faults()
{
    if (the_session) the_session->faults.clear();
}
