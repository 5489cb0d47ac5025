/*
 * Expands asterisk variables in an entry's complement text and can place the result inside a
 * history's template. A call to GetComplementoAsterisco works on a copy of the values the caller
 * set, fills the gaps from the entry row and then from the company row, and passes the text to
 * Substituir. Substituir does the scanning and asks valorVariavel for each name, which looks up
 * accounts and participants in the database when a variable needs them. Those lookups, and the
 * histories, share hash caches that live as long as the object or until they are cleared. Setters,
 * fields and switches must be in place before the call.
 */
#include "platform/accounting/TSubstituiAsterisco.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"

#include <QSqlQuery>

namespace zorv {

namespace {

// Refusing blanks and punctuation keeps the text between two bare markers from being taken for a
// name: in "NF * de *" the piece " de " fails here, so both asterisks stay markers.
bool asteriscoNomeValido(QStringView nome)
{
    if (nome.isEmpty())
        return false;
    for (QChar c : nome)
        if (!c.isLetterOrNumber() && c != QLatin1Char('_'))
            return false;
    return true;
}

// In Qt formats "MM" is the month and "mm" the minutes, so the case matters. An invalid date gives
// empty text.
QString asteriscoMesAno(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("MM/yyyy")) : QString(); }

// Unset, zero and negative codes all print as nothing, so a side without an account leaves no "0"
// in the text.
QString asteriscoCodigo(const std::optional<int> &codigo)
{
    return codigo && *codigo > 0 ? QString::number(*codigo) : QString();
}

// "0" and blanks stand for no development or unit.
QString asteriscoTextoImob(const QString &texto)
{
    const QString t = texto.trimmed();
    return t == QLatin1String("0") ? QString() : t;
}

} // namespace

TSubstituiAsterisco::TSubstituiAsterisco(QObject *owner) : QObject(owner) {}

TSubstituiAsterisco::~TSubstituiAsterisco() = default;

// This list is not consulted when a text is expanded. A new variable needs its name here and a
// branch in valorVariavel.
const QStringList &TSubstituiAsterisco::Variaveis()
{
    static const QStringList nomes = {
        QStringLiteral("D"),          QStringLiteral("C"),          QStringLiteral("ND"),    QStringLiteral("NC"),
        QStringLiteral("AD"),         QStringLiteral("AC"),         QStringLiteral("T"),     QStringLiteral("M"),
        QStringLiteral("N"),          QStringLiteral("F"),          QStringLiteral("DC"),    QStringLiteral("L"),
        QStringLiteral("V"),          QStringLiteral("PD"),         QStringLiteral("PC"),    QStringLiteral("CNPJCPF_PD"),
        QStringLiteral("CNPJCPF_PC"), QStringLiteral("EMP_D"),      QStringLiteral("EMP_C"), QStringLiteral("UND_D"),
        QStringLiteral("UND_C"),      QStringLiteral("ADQ_D"),      QStringLiteral("ADQ_C"), QStringLiteral("CTT_D"),
        QStringLiteral("CTT_C")};
    return nomes;
}

// The connection set by the caller survives this reset. Without prLimparCache the names already
// read are reused for the next entry, which saves queries when many entries are expanded in a row.
void TSubstituiAsterisco::InicializaVariaveis(bool prLimparCache)
{
    m_v = Valores();
    m_substituiComplemento = false;
    m_pulaComplemento = false;
    FCodEmp = 0;
    FChave = 0;
    FCodPlanilha = 0;
    FCodEmpEmpreend = 0;
    for (QString *s : {&FEmpreendimentoD, &FEmpreendimentoC, &FUnidImobiliariaD, &FUnidImobiliariaC, &FAdquirenteD,
                       &FAdquirenteC, &FNrContratoD, &FNrContratoC})
        s->clear();
    if (prLimparCache) {
        m_contas.clear();
        m_participantes.clear();
        m_historicos.clear();
    }
}

// Resolved again at each query, so setting a null connection goes back to the owner's. The object
// keeps only a pointer and does not own the connection.
Connection &TSubstituiAsterisco::conexao() const { return m_conn ? *m_conn : ConexaoDoDono(parent()); }

// One pass from left to right. Replacement values go straight to the output and are not scanned
// again, so an asterisk inside a value or inside the marcador text is never expanded.
QString TSubstituiAsterisco::Substituir(const QString &texto, const ValorVariavel &valor,
                                        const std::optional<QString> &marcador)
{
    QString out;
    out.reserve(texto.size());
    const qsizetype n = texto.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = texto[i];
        if (c != QLatin1Char('*')) {
            out += c;
            ++i;
            continue;
        }
        // Tested before looking for a name, so a doubled asterisk wins: "**D*" gives a literal
        // "*", then "D", then a bare marker.
        if (i + 1 < n && texto[i + 1] == QLatin1Char('*')) {
            out += QLatin1Char('*');
            i += 2;
            continue;
        }
        // With no closing asterisk indexOf returns -1, the test below fails and the character is
        // handled as a bare marker.
        const qsizetype j = texto.indexOf(QLatin1Char('*'), i + 1);
        if (j > i) {
            const QStringView nome = QStringView(texto).mid(i + 1, j - i - 1);
            if (asteriscoNomeValido(nome)) {
                // The name is put in upper case here because valorVariavel compares exactly. An
                // empty value still counts as an answer and removes the variable; only nullopt
                // falls through to the marker handling.
                if (const std::optional<QString> v = valor(nome.toString().toUpper())) {
                    out += *v;
                    i = j + 1;
                    continue;
                }
            }
        }
        // Only the opening asterisk is consumed, so the next one can still open a variable: in "*
        // x *D*" the first is a marker and "*D*" is replaced. A marcador holding empty text counts
        // as given and deletes the marker.
        if (marcador)
            out += *marcador;
        else
            out += c;
        ++i;
    }
    return out;
}

// Fills only what is still unset in v and imob, so the caller's values win. When the entry row is
// missing, nothing is changed and the real-estate sides are not read either.
void TSubstituiAsterisco::carregaLancamento(int empresa, qint64 chave, Valores &v, Imobiliario &imob)
{
    // The complement comes from the entry row when it has text there, otherwise from the separate
    // complement table. The column order must match the indexes used below.
    QSqlQuery q = Sql::query(
        conexao(),
        QStringLiteral("SELECT LAN.BDDATA, LAN.BDCODPLAPADRAO, LAN.BDDEBITO, LAN.BDCODTERCEIROD, LAN.BDCREDITO, "
                       "LAN.BDCODTERCEIROC, LAN.BDVALOR, LAN.BDCODHIST, LAN.BDCODTPHI, "
                       "COALESCE(NULLIF(LAN.BDCOMPL, ''), COMPL.BDCOMPL), LAN.BDDCTO, LAN.BDLOTE "
                       "FROM ZORV_EMPRESAS_TLAN LAN LEFT JOIN ZORV_EMPRESAS_TLAN_COMPL COMPL "
                       "ON COMPL.BDCODEMP = LAN.BDCODEMP AND COMPL.BDCHAVE = LAN.BDCHAVE "
                       "WHERE LAN.BDCODEMP = ? AND LAN.BDCHAVE = ?"),
        {empresa, chave});
    if (!q.next())
        return;
    // A value set to 0 counts as set and is not overwritten. A NULL column leaves the field unset,
    // so carregaEmpresa can still supply the plans.
    auto inteiro = [&q](int col, std::optional<int> &alvo) {
        if (!alvo && !q.value(col).isNull())
            alvo = q.value(col).toInt();
    };
    // Unlike the integers, a NULL column is stored as empty text, so the field counts as set
    // afterwards.
    auto texto = [&q](int col, std::optional<QString> &alvo) {
        if (!alvo)
            alvo = q.value(col).toString();
    };
    if (!v.data)
        v.data = Dialect::toDate(q.value(0));
    inteiro(1, v.plano);
    inteiro(2, v.debito);
    inteiro(3, v.participanteDebito);
    inteiro(4, v.credito);
    inteiro(5, v.participanteCredito);
    // The column is read as Currency's raw integer, with no floating-point step.
    if (!v.valor && !q.value(6).isNull())
        v.valor = Currency::fromRaw(q.value(6).toLongLong());
    inteiro(7, v.planoHistorico);
    inteiro(8, v.historico);
    texto(9, v.complemento);
    texto(10, v.documento);
    texto(11, v.lote);

    QSqlQuery lados = Sql::query(conexao(),
                                 QStringLiteral("SELECT BDDEBCRE, BDCODEMPREENDIMENTO, BDCODIGOUNIIMOB FROM "
                                                "ZORV_EMPRESAS_TLINCORP WHERE BDCODEMP = ? AND BDCHAVE = ?"),
                                 {empresa, chave});
    while (lados.next()) {
        const int lado = lados.value(0).toInt();
        // The side is used as an index into two-element arrays, so any other value must be skipped
        // before that.
        if (lado != 0 && lado != 1)
            continue;
        // An entry can have several rows for one side; the first non-empty text is kept. A "0"
        // becomes empty text and so leaves the place open for a later row.
        if (imob.empreendimento[lado].isEmpty() && !lados.value(1).isNull())
            imob.empreendimento[lado] = asteriscoTextoImob(lados.value(1).toString());
        if (imob.unidade[lado].isEmpty() && !lados.value(2).isNull())
            imob.unidade[lado] = asteriscoTextoImob(lados.value(2).toString());
    }
}

// Runs after carregaLancamento so that the plans of the entry come before the company's defaults.
// The query is skipped when both plans are already known.
void TSubstituiAsterisco::carregaEmpresa(int empresa, Valores &v)
{
    if (empresa <= 0 || (v.plano && v.planoHistorico))
        return;
    QSqlQuery q = Sql::query(conexao(),
                             QStringLiteral("SELECT BDCODPLAPADRAO, BDCODHIST FROM TEMPRESAS WHERE BDCODEMP = ?"), {empresa});
    if (!q.next())
        return;
    if (!v.plano && !q.value(0).isNull())
        v.plano = q.value(0).toInt();
    if (!v.planoHistorico && !q.value(1).isNull())
        v.planoHistorico = q.value(1).toInt();
}

const TSubstituiAsterisco::Conta &TSubstituiAsterisco::conta(int plano, int codigo)
{
    // The separator keeps pairs apart: plan 1 with account 12 gives "1/12", plan 11 with account 2
    // gives "11/2".
    const QString chave = QString::number(plano) + QLatin1Char('/') + QString::number(codigo);
    auto it = m_contas.constFind(chave);
    if (it != m_contas.constEnd())
        return *it;
    Conta c;
    QSqlQuery q = Sql::query(conexao(),
                             QStringLiteral("SELECT BDNOMCTA, BDAPECTA FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ? AND BDCODTPLA = ?"),
                             {plano, codigo});
    if (q.next()) {
        c.nome = q.value(0).toString().trimmed();
        c.apelido = q.value(1).toString().trimmed();
    }
    // An account that was not found is cached too, with empty names, so it is not queried again.
    // The returned reference points into the hash and must be used before another account is
    // inserted.
    return *m_contas.insert(chave, c);
}

// Same caching as conta, including codes with no row, but keyed by the code alone because
// participants do not depend on a plan.
const TSubstituiAsterisco::Participante &TSubstituiAsterisco::participante(int codigo)
{
    auto it = m_participantes.constFind(codigo);
    if (it != m_participantes.constEnd())
        return *it;
    Participante p;
    QSqlQuery q = Sql::query(conexao(), QStringLiteral("SELECT BDNOMETER, BDCGCTER FROM TTERCEIRO WHERE BDCODTER = ?"), {codigo});
    if (q.next()) {
        p.nome = q.value(0).toString().trimmed();
        p.documento = q.value(1).toString().trimmed();
    }
    return *m_participantes.insert(codigo, p);
}

const TSubstituiAsterisco::Historico &TSubstituiAsterisco::historico(int plano, int codigo)
{
    const QString chave = QString::number(plano) + QLatin1Char('/') + QString::number(codigo);
    auto it = m_historicos.constFind(chave);
    if (it != m_historicos.constEnd())
        return *it;
    Historico h;
    QSqlQuery q = Sql::query(conexao(),
                             QStringLiteral("SELECT BDNOME, BDPULACOMPL FROM HIST_TPHI WHERE BDCODHIST = ? AND BDCODTPHI = ?"),
                             {plano, codigo});
    if (q.next()) {
        h.descricao = q.value(0).toString().trimmed();
        // The flag is stored as text; anything other than "TRUE" in any letter case, NULL
        // included, means the complement is kept.
        h.pulaComplemento = q.value(1).toString().trimmed().toUpper() == QLatin1String("TRUE");
    }
    return *m_historicos.insert(chave, h);
}

// Expects the name in upper case. Empty text means a known variable without a value, while nullopt
// means an unknown name and makes Substituir keep the asterisks.
std::optional<QString> TSubstituiAsterisco::valorVariavel(const QString &nome, const Valores &v, const Imobiliario &imob)
{
    auto lado = [&nome](const char *prefixo) -> int {
        const QString p = QString::fromLatin1(prefixo);
        if (nome == p + QLatin1String("_D"))
            return 0;
        if (nome == p + QLatin1String("_C"))
            return 1;
        return -1;
    };
    // Without a chart of accounts the code cannot be looked up, so the name variables come out
    // empty although D and C still print the code.
    auto contaDe = [&](const std::optional<int> &codigo) -> const Conta * {
        if (!codigo || *codigo <= 0 || !v.plano)
            return nullptr;
        return &conta(*v.plano, *codigo);
    };
    auto participanteDe = [&](const std::optional<int> &codigo) -> const Participante * {
        if (!codigo || *codigo <= 0)
            return nullptr;
        return &participante(*codigo);
    };

    if (nome == QLatin1String("D"))
        return asteriscoCodigo(v.debito);
    if (nome == QLatin1String("C"))
        return asteriscoCodigo(v.credito);
    if (nome == QLatin1String("ND") || nome == QLatin1String("NC") || nome == QLatin1String("AD") ||
        nome == QLatin1String("AC")) {
        const Conta *c = contaDe(nome.endsWith(QLatin1Char('D')) ? v.debito : v.credito);
        if (!c)
            return QString();
        return nome.startsWith(QLatin1Char('N')) ? c->nome : c->apelido;
    }
    const QDate data = v.data.value_or(QDate());
    if (nome == QLatin1String("T"))
        return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    if (nome == QLatin1String("M"))
        return asteriscoMesAno(data);
    // Going back from the first of the month carries over the year: 15/01/2024 gives "12/2023".
    if (nome == QLatin1String("N"))
        return data.isValid() ? asteriscoMesAno(QDate(data.year(), data.month(), 1).addMonths(-1)) : QString();
    // daysInMonth takes leap years into account: 10/02/2024 gives "29/02/2024".
    if (nome == QLatin1String("F"))
        return data.isValid() ? QDate(data.year(), data.month(), data.daysInMonth()).toString(QStringLiteral("dd/MM/yyyy"))
                              : QString();
    if (nome == QLatin1String("DC"))
        return v.documento.value_or(QString()).trimmed();
    if (nome == QLatin1String("L"))
        return v.lote.value_or(QString()).trimmed();
    if (nome == QLatin1String("V"))
        return v.valor ? v.valor->toString() : QString();
    if (nome == QLatin1String("PD") || nome == QLatin1String("PC")) {
        const Participante *p = participanteDe(nome == QLatin1String("PD") ? v.participanteDebito : v.participanteCredito);
        return p ? p->nome : QString();
    }
    if (nome == QLatin1String("CNPJCPF_PD") || nome == QLatin1String("CNPJCPF_PC")) {
        const Participante *p =
            participanteDe(nome == QLatin1String("CNPJCPF_PD") ? v.participanteDebito : v.participanteCredito);
        return p ? p->documento : QString();
    }
    if (const int l = lado("EMP"); l >= 0)
        return imob.empreendimento[l];
    if (const int l = lado("UND"); l >= 0)
        return imob.unidade[l];
    if (const int l = lado("ADQ"); l >= 0)
        return imob.adquirente[l];
    if (const int l = lado("CTT"); l >= 0)
        return imob.contrato[l];
    return std::nullopt;
}

QString TSubstituiAsterisco::GetComplementoAsterisco(int prEmpresa, const QString &prValor, qint64 prChave)
{
    const int empresa = prEmpresa > 0 ? prEmpresa : FCodEmp;
    const qint64 chave = prChave > 0 ? prChave : FChave;

    // Working on a copy keeps values loaded for this entry out of the next call, which may be for
    // another key.
    Valores v = m_v;
    Imobiliario imob;
    // Normalised before the entry is read, so a "0" from the caller counts as not set and the
    // entry's row may fill it. Acquirer and contract are taken only from these fields.
    imob.empreendimento[0] = asteriscoTextoImob(FEmpreendimentoD);
    imob.empreendimento[1] = asteriscoTextoImob(FEmpreendimentoC);
    imob.unidade[0] = asteriscoTextoImob(FUnidImobiliariaD);
    imob.unidade[1] = asteriscoTextoImob(FUnidImobiliariaC);
    imob.adquirente[0] = FAdquirenteD.trimmed();
    imob.adquirente[1] = FAdquirenteC.trimmed();
    imob.contrato[0] = FNrContratoD.trimmed();
    imob.contrato[1] = FNrContratoC.trimmed();
    // Template entries are not company entries: only what was set counts.
    if (empresa > 0 && chave > 0 && FCodPlanilha <= 0)
        carregaLancamento(empresa, chave, v, imob);
    if (FCodPlanilha <= 0)
        carregaEmpresa(empresa, v);

    // Stays null unless both the plan and the code are positive, and then neither switch has an
    // effect. The pointer remains valid through the expansion, which adds to the account and
    // participant caches but not to this one.
    const Historico *hist = nullptr;
    if (v.historico && *v.historico > 0 && v.planoHistorico && *v.planoHistorico > 0)
        hist = &historico(*v.planoHistorico, *v.historico);
    if (m_pulaComplemento && hist && hist->pulaComplemento)
        return QString();

    const QString complemento = prValor.isEmpty() ? v.complemento.value_or(QString()) : prValor;
    auto valor = [this, &v, &imob](const QString &nome) { return valorVariavel(nome, v, imob); };
    // Variables inside the complement are resolved first, because the text placed into a history's
    // marker is not scanned again.
    const QString complementoExpandido = Substituir(complemento, valor);
    if (m_substituiComplemento && hist) {
        const QString &modelo = hist->descricao;
        const qsizetype marca = modelo.indexOf(QLatin1Char('*'));
        if (marca >= 0) {
            // The history's fixed text before its first marker or variable.
            const QString fixo = modelo.left(marca).trimmed();
            // For "Recebimento NF *" the fixed text is "Recebimento NF": the complement
            // "recebimento nf 123" is kept, while "123" goes into the template. A template that
            // starts with an asterisk has no fixed text, and every string starts with the empty
            // one, hence the isEmpty test.
            const bool jaPreenchido =
                !fixo.isEmpty() && complemento.trimmed().startsWith(fixo, Qt::CaseInsensitive);
            // The outer trim removes the blank left at the end when the complement is empty:
            // "Recebimento NF *" then gives "Recebimento NF".
            if (!jaPreenchido)
                return Substituir(modelo, valor, complementoExpandido.trimmed()).trimmed();
        }
    }
    // This path is not trimmed, so blanks around the complement are kept.
    return complementoExpandido;
}

QString TSubstituiAsterisco::GetComplementoAsterisco(QObject *owner, int prEmpresa, const QString &prValor,
                                                     qint64 prChave)
{
    // The temporary starts with both switches off, no values set and empty caches, so names are
    // read afresh on each call. The owner serves to find the connection, and the QObject
    // destructor detaches the temporary from it on return.
    TSubstituiAsterisco s(owner);
    return s.GetComplementoAsterisco(prEmpresa, prValor, prChave);
}

} // namespace zorv
