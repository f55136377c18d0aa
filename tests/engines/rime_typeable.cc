// Types phrases into a Rime session, as a user would, and tells for each whether Rime offers it
// as a candidate, and where. This is the proof that Rime has taken phrases into a schema's user
// dictionary: an import writes any reading into the database, typeable or not.
//
//   rime_typeable SHARED_DATA_DIR USER_DATA_DIR SCHEMA_ID [PHRASE_FILE]
//
// Phrases come from PHRASE_FILE or standard input, in UTF-8, a line each: phrase, tab, the
// syllables separated by blanks; a further tab and column (the weight of Rime's export) and
// lines beginning with # are passed over, so that an import file and an export both serve.
// Each answer is printed and flushed before the next line is read, so that a caller can hold
// the session open (and the user dictionary with it) between two phrases.
//
// Exit status: 0 when every phrase is a candidate, 1 when some is not, 2 when this program
// could not do its work (usage, a line that is no phrase, no such schema installed, the user
// dictionary locked by another process, Rime not started).

#include <fcntl.h>
#include <rime_api.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

const int32_t EXIT_ALL_TYPEABLE = 0;
const int32_t EXIT_SOME_MISSING = 1;
const int32_t EXIT_OWN_FAILURE = 2;

// Rime logs only fatal errors: without the prelude's default.yaml a session logs an error about
// key bindings that no test needs. What can go wrong for the proof is checked here instead: the
// schema selected and the user dictionary free.
const int32_t RIME_LOG_FATAL = 3;

// A bound on the candidates looked through for one phrase; a single syllable has a few hundred.
const int32_t MAX_CANDIDATES = 5000;

struct PhraseLine {
    std::string phrase;
    std::string syllables;  // as given, separated by blanks
    std::string keys;       // what is typed
};

enum LineKind { LINE_PHRASE, LINE_SKIPPED, LINE_BAD };

struct Session {
    RimeApi* api;
    RimeSessionId id;
    int32_t page_size;
};

// Whether syllable begins with a, o or e. Pinyin's own rule puts an apostrophe before such a
// syllable inside a word (xi'an, fang'an), since the letters before it could otherwise take its
// vowel as their final; Rime reads the apostrophe as a syllable boundary, so the keys mean the
// one reading. Every other boundary is typed without one: Rime follows every way of cutting the
// keys into syllables (fangan finds fan gan and fang an alike, xian finds xi an after xian).
bool needs_apostrophe(const std::string& syllable) {
    char first = syllable.empty() ? '\0' : syllable[0];
    return first == 'a' || first == 'o' || first == 'e';
}

// The keys a user types for the blank-separated syllables: the syllables run together, an
// apostrophe where pinyin writes one.
std::string keys_for(const std::string& syllables) {
    std::string keys;
    size_t start = 0;
    while (start < syllables.size()) {
        size_t end = syllables.find(' ', start);
        if (end == std::string::npos) {
            end = syllables.size();
        }
        std::string syllable = syllables.substr(start, end - start);
        if (!syllable.empty()) {
            if (!keys.empty() && needs_apostrophe(syllable)) {
                keys += '\'';
            }
            keys += syllable;
        }
        start = end + 1;
    }
    return keys;
}

// Whether keys can be typed as they stand: lower-case letters and the apostrophe. Anything else
// (a capital, a tone digit, ü) is no key of a pinyin schema's alphabet: Rime's import takes such
// a reading, but no one can type it.
bool typeable_keys(const std::string& keys) {
    for (char c : keys) {
        if (!((c >= 'a' && c <= 'z') || c == '\'')) {
            return false;
        }
    }
    return !keys.empty();
}

void drop_line_end(std::string* line) {
    while (!line->empty() && (line->back() == '\n' || line->back() == '\r')) {
        line->pop_back();
    }
}

LineKind parse_line(std::string line, PhraseLine* out) {
    drop_line_end(&line);
    if (line.empty() || line[0] == '#') {
        return LINE_SKIPPED;
    }
    size_t tab = line.find('\t');
    if (tab == std::string::npos || tab == 0) {
        return LINE_BAD;
    }
    size_t weight_tab = line.find('\t', tab + 1);
    out->phrase = line.substr(0, tab);
    out->syllables = line.substr(
        tab + 1, weight_tab == std::string::npos ? std::string::npos : weight_tab - tab - 1);
    out->keys = keys_for(out->syllables);
    return out->keys.empty() ? LINE_BAD : LINE_PHRASE;
}

bool read_line(FILE* input, std::string* line) {
    line->clear();
    int c;
    while ((c = getc(input)) != EOF) {
        line->push_back(static_cast<char>(c));
        if (c == '\n') {
            break;
        }
    }
    return !line->empty();
}

void on_notification(void*, RimeSessionId, const char*, const char*) {}

// Starts Rime on the two directories. A scratch user data directory needs no deployment: the
// schema and its dictionary are read from the prebuilt data beside the shared data, and the
// user dictionary is made in the user data directory when the schema is first selected.
RimeApi* start_rime(const char* shared_dir, const char* user_dir) {
    RimeApi* api = rime_get_api();
    if (api == nullptr) {
        return nullptr;
    }
    RIME_STRUCT(RimeTraits, traits);
    traits.shared_data_dir = shared_dir;
    traits.user_data_dir = user_dir;
    traits.distribution_name = "phrasetools";
    traits.distribution_code_name = "phrasetools";
    traits.distribution_version = "test";
    traits.app_name = "rime.phrasetools";
    traits.min_log_level = RIME_LOG_FATAL;
    // Not TMPDIR, where glog would write by default.
    traits.log_dir = user_dir;
    api->setup(&traits);
    api->set_notification_handler(on_notification, nullptr);
    api->initialize(&traits);
    return api;
}

// The user dictionary that the schema's translator learns into and Rime's import fills.
std::string user_dictionary_name(RimeApi* api, const char* schema_id) {
    std::string name;
    RimeConfig config = {};
    if (api->schema_open(schema_id, &config)) {
        const char* user_dict = api->config_get_cstring(&config, "translator/user_dict");
        const char* dictionary = api->config_get_cstring(&config, "translator/dictionary");
        name = user_dict != nullptr ? user_dict : dictionary != nullptr ? dictionary : "";
        api->config_close(&config);
    }
    return name;
}

// The process that holds the lock of the user dictionary's database, or 0. Another holder (an
// input method on the same user data directory, rime_dict_manager) keeps the session from
// opening it, and Rime then offers only the schema's own dictionary, silently.
pid_t user_dictionary_holder(const char* user_dir, const std::string& name) {
    std::string lock_path = std::string(user_dir) + "/" + name + ".userdb/LOCK";
    int fd = open(lock_path.c_str(), O_RDONLY);
    if (fd < 0) {
        return 0;
    }
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    pid_t holder = fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK ? lock.l_pid : 0;
    close(fd);
    return holder;
}

bool open_session(RimeApi* api, const char* schema_id, Session* session) {
    session->api = api;
    // Rime selects a schema it cannot find as an empty one, which offers no candidate at all.
    std::string name = user_dictionary_name(api, schema_id);
    if (name.empty()) {
        fprintf(stderr, "rime_typeable: no schema %s with a dictionary is installed\n", schema_id);
        return false;
    }
    pid_t holder = user_dictionary_holder(api->get_user_data_dir(), name);
    if (holder != 0) {
        fprintf(stderr,
                "rime_typeable: the user dictionary %s is locked by process %d; is an input "
                "method running on this user data directory?\n",
                name.c_str(), static_cast<int32_t>(holder));
        return false;
    }
    session->id = api->create_session();
    if (session->id == 0 || !api->select_schema(session->id, schema_id)) {
        fprintf(stderr, "rime_typeable: cannot select the schema %s\n", schema_id);
        return false;
    }
    session->page_size = 0;
    return true;
}

// The page size of the menu that typing keys shows, read once there is a menu.
void note_page_size(Session* session) {
    if (session->page_size > 0) {
        return;
    }
    RIME_STRUCT(RimeContext, context);
    if (session->api->get_context(session->id, &context)) {
        session->page_size = context.menu.page_size;
        session->api->free_context(&context);
    }
}

// Types keys into an empty composition and looks through the whole candidate list for phrase.
// Answers the 1-based position, or 0 when it is not there; counted gets the candidates seen.
int32_t find_candidate(Session* session, const PhraseLine& line, int32_t* counted) {
    RimeApi* api = session->api;
    api->clear_composition(session->id);
    *counted = 0;
    if (!typeable_keys(line.keys) || !api->simulate_key_sequence(session->id, line.keys.c_str())) {
        return 0;
    }
    note_page_size(session);
    int32_t found = 0;
    RimeCandidateListIterator iterator = {};
    if (api->candidate_list_begin(session->id, &iterator)) {
        while (found == 0 && *counted < MAX_CANDIDATES && api->candidate_list_next(&iterator)) {
            ++*counted;
            if (line.phrase == iterator.candidate.text) {
                found = *counted;
            }
        }
        api->candidate_list_end(&iterator);
    }
    // Nothing is committed, so that looking leaves the user dictionary as it was.
    api->clear_composition(session->id);
    return found;
}

void print_answer(const Session& session, const PhraseLine& line, int32_t found, int32_t counted) {
    if (found > 0) {
        int32_t page_size = session.page_size > 0 ? session.page_size : 1;
        printf("%s\t%s\tcandidate %d, page %d\n", line.phrase.c_str(), line.keys.c_str(), found,
               (found - 1) / page_size + 1);
    } else if (!typeable_keys(line.keys)) {
        printf("%s\t%s\tno keys type this reading\n", line.phrase.c_str(), line.keys.c_str());
    } else {
        printf("%s\t%s\tnot among %d candidates\n", line.phrase.c_str(), line.keys.c_str(),
               counted);
    }
    fflush(stdout);
}

// Answers every phrase of input; returns the exit status.
int32_t type_phrases(Session* session, FILE* input, const char* input_name) {
    std::string text;
    PhraseLine line;
    int32_t line_number = 0;
    int32_t phrases = 0;
    int32_t typeable = 0;
    while (read_line(input, &text)) {
        ++line_number;
        LineKind kind = parse_line(text, &line);
        if (kind == LINE_SKIPPED) {
            continue;
        }
        if (kind == LINE_BAD) {
            drop_line_end(&text);
            fprintf(stderr, "rime_typeable: %s:%d: not a phrase, a tab and syllables: %s\n",
                    input_name, line_number, text.c_str());
            return EXIT_OWN_FAILURE;
        }
        int32_t counted = 0;
        int32_t found = find_candidate(session, line, &counted);
        print_answer(*session, line, found, counted);
        ++phrases;
        typeable += found > 0 ? 1 : 0;
    }
    if (ferror(input)) {
        fprintf(stderr, "rime_typeable: cannot read %s\n", input_name);
        return EXIT_OWN_FAILURE;
    }
    printf("%d of %d phrases typeable\n", typeable, phrases);
    return typeable == phrases ? EXIT_ALL_TYPEABLE : EXIT_SOME_MISSING;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        fprintf(stderr,
                "usage: %s SHARED_DATA_DIR USER_DATA_DIR SCHEMA_ID [PHRASE_FILE]\n"
                "Types each phrase's syllables (UTF-8 lines phrase<TAB>syl syl) into a Rime\n"
                "session on the schema and tells whether the phrase is among the candidates.\n",
                argv[0]);
        return EXIT_OWN_FAILURE;
    }
    const char* input_name = argc == 5 ? argv[4] : "standard input";
    FILE* input = argc == 5 ? fopen(argv[4], "rb") : stdin;
    if (input == nullptr) {
        fprintf(stderr, "rime_typeable: cannot open %s: %s\n", argv[4], strerror(errno));
        return EXIT_OWN_FAILURE;
    }
    RimeApi* api = start_rime(argv[1], argv[2]);
    if (api == nullptr) {
        fprintf(stderr, "rime_typeable: librime gives no API\n");
        return EXIT_OWN_FAILURE;
    }
    Session session = {};
    int32_t status = EXIT_OWN_FAILURE;
    if (open_session(api, argv[3], &session)) {
        status = type_phrases(&session, input, input_name);
    }
    if (session.id != 0) {
        api->destroy_session(session.id);
    }
    api->finalize();
    if (input != stdin) {
        fclose(input);
    }
    return status;
}
