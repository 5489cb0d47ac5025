/*
 * Turns the records of an import file into accounting entries whose codes are checked against the
 * company's registers. Executa loads the companies, then pulls records one by one through
 * processa, which converts, translates, resolves and stores them. Accounts, participants and
 * histories that are not found become findings and the entry is stored without them, unless a
 * migration handler takes the row; malformed data raises EImportacao. The other registers are read
 * on first need and kept. Rows go in blocks to two review datasets tied by a key, or straight into
 * a list of entries, and the months touched are checked for locks last.
 */
#include "platform/importacao/ImportacaoResolucao.h"

#include "platform/accounting/TBloqLanMGR.h"
#include "platform/accounting/TSubstituiAsterisco.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/Sql.h"
#include "platform/services/VerificacaoBloqueio.h"

#include "platform/importacao/PlanoTrocaImportacao.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <cmath>
#include <map>
#include <optional>

namespace zorv {

namespace {

// Keeps ASCII digits only, so a masked document and a bare one give the same key: "12.345-6" and
// "123456" both become "123456". Text without digits gives an empty string, which the register
// loaders skip instead of storing it as a key.
QString importacaoResDigitos(QStringView s)
{
    QString d;
    d.reserve(s.size());
    for (QChar ch : s)
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
            d += ch;
    return d;
}

// Empty text does not count as a number, and signs or spaces fail too, so resolveConta looks "-5"
// up as a nickname and not as a code. The length is not limited: a later toInt on a number too
// large for int gives 0, which is then looked up like another code.
bool importacaoResSoDigitos(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (QChar ch : s)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    return true;
}

// A tipo of 0 marks a synthetic account, which resolveConta refuses. A relatorio of 1 marks an
// income-statement account and decides which side takes the cost center splits. A participante
// above 0 means that the account takes participants.
struct ImportacaoResConta {
    int codigo = 0;
    int tipo = 1;
    int relatorio = 0;
    int participante = 0;
};

// The classification and nickname maps lead only to a code; the account itself sits in porCodigo.
// A look-up by text therefore takes two steps, and resolveConta ends in porCodigo whichever way
// the code was found.
struct ImportacaoResPlanoContas {
    QHash<int, ImportacaoResConta> porCodigo;
    QHash<QString, int> porClassificacao;
    QHash<QString, int> porApelido;
};

struct ImportacaoResCentros {
    QHash<int, int> tipoPorCodigo;
    QHash<QString, int> porClassificacao;
};

// Each company carries its own plan codes, so rows of different branches in one file may resolve
// against different charts of accounts, histories and cost centers.
struct ImportacaoResEmpresa {
    int codigo = 0;
    int plano = 0;
    int historico = 0;
    int centro = 0;
    int online = 0;
};

struct ImportacaoResPreparacao {
    // False when the plan has no preparation row at all. A row filled with zeros leaves it true,
    // and verificaValoresAdicionais then refuses the value whose debit and credit are both 0.
    bool existe = false;
    // fine, interest, discount, 1 … 5: debit, credit, history
    int deb[8] = {}, cre[8] = {}, hist[8] = {};
};

// One side of an entry once resolved.
struct ImportacaoResLado {
    QString texto;                 // the file's text (after the exchange plan)
    // Still empty after resolution while texto is filled: the account was not found or is
    // synthetic, and a finding was written for it.
    std::optional<int> conta;      // resolved account
    // Points into the cached chart of accounts and is not owned. It stays null until the account
    // is resolved, so it also tells whether the account's properties are known.
    const ImportacaoResConta *info = nullptr;
    QString participanteTexto;
    std::optional<int> participante;
};

// Counted in rows, not cells: the buffer is flushed when it holds this many times the field count
// of the entry dataset.
constexpr int kImportacaoResBloco = 4096;

} // namespace

struct TResolucaoImportacao::Impl {
    // The connection and both datasets are held by reference and must outlive this object; the
    // parameters are copied.
    Connection &c;
    ParametrosResolucao p;
    ClientDataSet &lancamentos;
    ClientDataSet &rateios;

    QHash<int, ImportacaoResEmpresa> empresas;
    QHash<QString, int> empresaPorCnpj;
    QSet<int> selecionadas;
    // Cached by plan code, since branches may share a plan or use different ones. Each plan is
    // read once, however many rows refer to it.
    QHash<int, ImportacaoResPlanoContas> planos;
    QHash<int, QHash<int, QString>> historicos;
    QHash<int, ImportacaoResCentros> centros;
    bool participantesLidos = false;
    QHash<QString, int> participantePorDocumento;
    QHash<QString, int> participantePorApelido;
    QSet<int> participantes;
    std::optional<ImportacaoResPreparacao> preparacao;
    std::unique_ptr<TAplicaPlanoTroca> troca;
    std::unique_ptr<TSubstituiAsterisco> asterisco;

    // Company and month (yyyymm) of the rows, for the period check.
    std::map<std::pair<int, int>, bool> meses;

    // Field positions of the review datasets.
    int nl = 0, nr = 0;
    int fChave, fEmp, fData, fDeb, fTerD, fCre, fTerC, fValor, fHist, fLote, fDcto, fCompl, fTipoTerD, fTipoTerC,
        fAltTerD, fAltTerC, fPlano, fPlanoHist, fContab, fConcD, fConcC, fNotaExp, fEmpreeD, fUniD, fEmpreeC, fUniC,
        fLinha, fDebArq, fCreArq, fTerDArq, fTerCArq, fHistArq;
    int rChave, rDebCre, rCentro, rTpcc, rValor, rPerc;
    // Text limits taken from the dataset field sizes; textoLimitado applies no limit when one is
    // 0.
    int tamLote = 0, tamDcto = 0;
    // Flat cell buffers: row n of the entries starts at n times nl, and row n of the splits at n
    // times nr.
    std::vector<QVariant> blocoLanc, blocoRat;
    // Number of the last stored entry, starting at 1 for the first one. The splits carry it too,
    // and it is their only link to the entry in the datasets.
    qint64 chave = 0;
    // Not owned. When null the rows go to the datasets; when set the datasets receive nothing.
    LancamentosImportacaoResolvidos *direto = nullptr;

    ResultadoResolucao res;

    // Looks up the field positions once, so that storing a row needs no search by name. The
    // datasets must already have their fields defined, because the positions and the text limits
    // are read here and not refreshed later.
    Impl(Connection &cc, const ParametrosResolucao &pp, ClientDataSet &l, ClientDataSet &r)
        : c(cc), p(pp), lancamentos(l), rateios(r)
    {
        nl = lancamentos.FieldCount();
        nr = rateios.FieldCount();
        auto fl = [&](const char *n) { return lancamentos.FieldIndex(QString::fromLatin1(n)); };
        auto fr = [&](const char *n) { return rateios.FieldIndex(QString::fromLatin1(n)); };
        fChave = fl("bdCHAVE"); fEmp = fl("bdCODEMP"); fData = fl("bdDATA"); fDeb = fl("bdDEBITO");
        fTerD = fl("bdCODTERCEIROD"); fCre = fl("bdCREDITO"); fTerC = fl("bdCODTERCEIROC"); fValor = fl("bdVALOR");
        fHist = fl("bdCODTPHI"); fLote = fl("bdLOTE"); fDcto = fl("bdDCTO"); fCompl = fl("bdCOMPL");
        fTipoTerD = fl("bdTIPOTERD"); fTipoTerC = fl("bdTIPOTERC"); fAltTerD = fl("bdALTTERD"); fAltTerC = fl("bdALTTERC");
        fPlano = fl("bdcodplapadrao"); fPlanoHist = fl("bdCODHIST"); fContab = fl("BDCONTABILIZACAO");
        fConcD = fl("BDCONCD"); fConcC = fl("BDCONCC"); fNotaExp = fl("BDNOTAEXP");
        fEmpreeD = fl("BDCODEMPREEACAOD"); fUniD = fl("BDCODUNIIMOBACAOD"); fEmpreeC = fl("BDCODEMPREEACAOC");
        fUniC = fl("BDCODUNIIMOBACAOC"); fLinha = fl("BDLINHA"); fDebArq = fl("BDDEBITOARQ");
        fCreArq = fl("BDCREDITOARQ"); fTerDArq = fl("BDTERCEIRODARQ"); fTerCArq = fl("BDTERCEIROCARQ");
        fHistArq = fl("BDHISTORICOARQ");
        rChave = fr("bdCHAVE"); rDebCre = fr("BDDEBCRE"); rCentro = fr("BDCODCENTRO"); rTpcc = fr("BDCODTPCC");
        rValor = fr("BDVALOR"); rPerc = fr("BDPERCENTUAL");
        tamLote = lancamentos.FieldDefs().at(size_t(fLote)).size;
        tamDcto = lancamentos.FieldDefs().at(size_t(fDcto)).size;
        blocoLanc.reserve(size_t(nl) * kImportacaoResBloco);
    }

    // --- registers, loaded once ------------------------------------------------------------

    void carregaEmpresas()
    {
        // Brings the importing company and the companies that name it as their head office. A
        // branch outside this result cannot be matched by its CNPJ later, even if its code was
        // selected.
        QSqlQuery q = Sql::query(c,
                                 QStringLiteral("SELECT BDCODEMP, BDCNPJEMP, BDCODPLAPADRAO, BDCODHIST, "
                                                "COALESCE(BDCODCENTROS, BDCODCENTRO), BDCODPLANOONLINE, BDCODMATRIZ "
                                                "FROM TEMPRESAS WHERE BDCODEMP = ? OR BDCODMATRIZ = ?"),
                                 {p.empresa, p.empresa});
        while (q.next()) {
            ImportacaoResEmpresa e;
            e.codigo = q.value(0).toInt();
            e.plano = q.value(2).toInt();
            e.historico = q.value(3).toInt();
            e.centro = q.value(4).toInt();
            e.online = q.value(5).toInt();
            empresas.insert(e.codigo, e);
            const QString cnpj = importacaoResDigitos(q.value(1).toString());
            // When several companies share a CNPJ the first one read keeps it, except that the
            // importing company takes it over. Rows with that CNPJ then go to the company the
            // import was started for.
            if (!cnpj.isEmpty() && (!empresaPorCnpj.contains(cnpj) || e.codigo == p.empresa))
                empresaPorCnpj.insert(cnpj, e.codigo);
        }
        // Accepted even when the branch selection leaves it out, so rows that name the company by
        // its own CNPJ are not refused.
        selecionadas.insert(p.empresa);
        if (p.temSelecaoFiliais) {
            for (int f : p.filiaisSelecionadas)
                selecionadas.insert(f);
        } else {
            // Without an explicit selection, the company and all the branches loaded above are
            // accepted.
            for (auto it = empresas.cbegin(); it != empresas.cend(); ++it)
                selecionadas.insert(it.key());
        }
    }

    // Reads a chart of accounts at its first use and answers from the cache afterwards. A plan
    // without accounts is cached as well, so it is not queried again for each row.
    const ImportacaoResPlanoContas &planoContas(int plano)
    {
        auto it = planos.find(plano);
        if (it != planos.end())
            return *it;
        ImportacaoResPlanoContas pc;
        QSqlQuery q = Sql::query(c,
                                 QStringLiteral("SELECT BDCODTPLA, BDCTALON, BDAPECTA, BDTIPCTA, BDRELCTA, BDPARTICIPANTE "
                                                "FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ?"),
                                 {plano});
        while (q.next()) {
            ImportacaoResConta ct;
            ct.codigo = q.value(0).toInt();
            ct.tipo = q.value(3).toInt();
            ct.relatorio = q.value(4).toInt();
            ct.participante = q.value(5).toInt();
            pc.porCodigo.insert(ct.codigo, ct);
            pc.porClassificacao.insert(q.value(1).toString().trimmed(), ct.codigo);
            const QString ap = q.value(2).toString().trimmed().toUpper();
            // The first account read keeps a repeated nickname. Keys are trimmed and upper case,
            // so resolveConta has to upper-case the file's text before looking it up.
            if (!ap.isEmpty() && !pc.porApelido.contains(ap))
                pc.porApelido.insert(ap, ct.codigo);
        }
        return *planos.insert(plano, std::move(pc));
    }

    // Maps the history codes of one plan to their texts. processa only needs to know that a code
    // exists; complementoPeloHistorico uses the text to look for an asterisk.
    const QHash<int, QString> &planoHistoricos(int plano)
    {
        auto it = historicos.find(plano);
        if (it != historicos.end())
            return *it;
        QHash<int, QString> h;
        QSqlQuery q = Sql::query(c, QStringLiteral("SELECT BDCODTPHI, BDNOME FROM HIST_TPHI WHERE BDCODHIST = ?"), {plano});
        while (q.next())
            h.insert(q.value(0).toInt(), q.value(1).toString());
        return *historicos.insert(plano, std::move(h));
    }

    const ImportacaoResCentros &planoCentros(int plano)
    {
        auto it = centros.find(plano);
        if (it != centros.end())
            return *it;
        ImportacaoResCentros pc;
        QSqlQuery q = Sql::query(c, QStringLiteral("SELECT BDCODTPCC, BDCTALON, BDTIPCTA FROM CENTROS_TPCC "
                                                   "WHERE BDCODCENTRO = ?"),
                                 {plano});
        while (q.next()) {
            // A null type is taken as 1 and the center stays usable; resolveRateios refuses only
            // type 0 and codes that are not in this map.
            pc.tipoPorCodigo.insert(q.value(0).toInt(), q.value(2).isNull() ? 1 : q.value(2).toInt());
            const QString cl = q.value(1).toString().trimmed();
            if (!cl.isEmpty())
                pc.porClassificacao.insert(cl, q.value(0).toInt());
        }
        return *centros.insert(plano, std::move(pc));
    }

    // Participants are not bound to a plan, so one load serves all companies. It waits for the
    // first participant text that needs a look-up: a file without participants never reads the
    // view.
    void carregaParticipantes()
    {
        if (participantesLidos)
            return;
        participantesLidos = true;
        QSqlQuery q = Sql::query(c, QStringLiteral("SELECT BDCODTER, BDAPELIDOTER, BDCGCTER FROM VW_TTERCEIRO"));
        while (q.next()) {
            const int cod = q.value(0).toInt();
            participantes.insert(cod);
            const QString ap = q.value(1).toString().trimmed().toUpper();
            // For a repeated nickname or document the first row read wins. The code itself goes
            // into participantes in each case, so the later participant can still be found by
            // code.
            if (!ap.isEmpty() && !participantePorApelido.contains(ap))
                participantePorApelido.insert(ap, cod);
            const QString doc = importacaoResDigitos(q.value(2).toString());
            if (!doc.isEmpty() && !participantePorDocumento.contains(doc))
                participantePorDocumento.insert(doc, cod);
        }
    }

    // Caches one row whatever plan is asked for afterwards. That holds because the callers pass
    // the online plan of the importing company each time; a call with another plan would get the
    // first plan's accounts back.
    const ImportacaoResPreparacao &preparacaoPlanilha(int online)
    {
        if (preparacao)
            return *preparacao;
        ImportacaoResPreparacao pr;
        QSqlQuery q = Sql::query(c,
                                 QStringLiteral("SELECT BDMULTADEB, BDMULTACRED, BDMULTAHIST, BDJUROSDEB, BDJUROSCRED, "
                                                "BDJUROSHIST, BDDESCDEB, BDDESCCRED, BDDESCHIST, BDV1DEB, BDV1CRED, "
                                                "BDV1HIST, BDV2DEB, BDV2CRED, BDV2HIST, BDV3DEB, BDV3CRED, BDV3HIST, "
                                                "BDV4DEB, BDV4CRED, BDV4HIST, BDV5DEB, BDV5CRED, BDV5HIST "
                                                "FROM ZORV_PREPARACAO_IMP_PLANILHA WHERE BDCODPLANOONLINE = ?"),
                                 {online});
        if (q.next()) {
            pr.existe = true;
            for (int i = 0; i < 8; ++i) {
                // The columns come in groups of debit, credit and history, in the order of the
                // value names in verificaValoresAdicionais. For i = 4, the second additional
                // value, they are columns 12, 13 and 14. A null column becomes 0, meaning not set.
                // Changing the order of the SELECT would silently move accounts to another value.
                pr.deb[i] = q.value(i * 3).toInt();
                pr.cre[i] = q.value(i * 3 + 1).toInt();
                pr.hist[i] = q.value(i * 3 + 2).toInt();
            }
        }
        preparacao = pr;
        return *preparacao;
    }

    // --- resolution ---------------------------------------------------------------------------

    const ImportacaoResEmpresa &empresaDaLinha(const QString &filial, qint64 linha)
    {
        const QString cnpj = importacaoResDigitos(filial);
        // A row without a branch belongs to the importing company. Text that is filled but has no
        // digits is not treated as blank: its empty key matches no company and the row is refused.
        if (filial.trimmed().isEmpty())
            return empresas[p.empresa];
        // 0 stands for a CNPJ that is not loaded. A branch that exists but was not selected is
        // refused with the same message.
        const int cod = empresaPorCnpj.value(cnpj, 0);
        if (cod == 0 || !selecionadas.contains(cod))
            throw EImportacao::Na(linha, QStringLiteral("CNPJ da filial:"),
                                  QStringLiteral("filial não encontrada ou não selecionada \"%1\".").arg(filial.trimmed()));
        return empresas[cod];
    }

    // Finds one side's account from a fixed code or from the file's text. A text with a dot is a
    // classification, digits alone are a code, and the rest is a nickname: "1.1.01", "25" and
    // "caixa" take the three paths in turn. A classification without a dot, such as "1", is thus
    // read as a code. Failures are added to pendencias instead of thrown, so one row can report
    // both sides.
    void resolveConta(ImportacaoResLado &lado, std::optional<int> fixo, const ImportacaoResPlanoContas &pc, int plano,
                      qint64 linha, const char *nomeLado, std::vector<QString> &pendencias)
    {
        const QString t = lado.texto;
        // A side with neither code nor text is simply absent. Entries with one side are allowed;
        // processa refuses the row when both are absent.
        if (!fixo && t.isEmpty())
            return;
        std::optional<int> cod = fixo;
        if (!cod) {
            if (t.contains(QLatin1Char('.'))) {
                auto it = pc.porClassificacao.find(t);
                if (it != pc.porClassificacao.end())
                    cod = *it;
            } else if (importacaoResSoDigitos(t)) {
                const int n = t.toInt();
                if (pc.porCodigo.contains(n))
                    cod = n;
            } else {
                auto it = pc.porApelido.find(t.toUpper());
                if (it != pc.porApelido.end())
                    cod = *it;
            }
        }
        // The message shows what the file said whenever there is text; the number of a fixed code
        // appears only when the text is empty.
        const QString mostra = fixo && t.isEmpty() ? QString::number(*fixo) : t;
        auto it = cod ? pc.porCodigo.find(*cod) : pc.porCodigo.end();
        if (it == pc.porCodigo.end()) {
            pendencias.push_back(QStringLiteral("Linha %1: conta %2 \"%3\" não encontrada no plano de contas %4.")
                                     .arg(linha)
                                     .arg(QString::fromUtf8(nomeLado), mostra)
                                     .arg(plano));
            // Puts the failed code into the empty text, so the side still counts as given. Without
            // it, a row whose only account is a fixed code missing from the plan would stop in
            // processa as having no account, and resolveRateios would see no debit.
            if (lado.texto.isEmpty())
                lado.texto = mostra;
            return;
        }
        if (it->tipo == 0) {
            pendencias.push_back(QStringLiteral("Linha %1: conta %2 \"%3\" é sintética no plano de contas %4.")
                                     .arg(linha)
                                     .arg(QString::fromUtf8(nomeLado), mostra)
                                     .arg(plano));
            if (lado.texto.isEmpty())
                lado.texto = mostra;
            return;
        }
        lado.conta = it->codigo;
        lado.info = &*it;
    }

    // Tries document, nickname and code in the order chosen by the parameter; a value outside 0 to
    // 2 falls back to the first order. With sequence 2, "123" is tried as code 123, then as
    // nickname "123", then as a document with those digits. The first match wins, so the order
    // matters when one text fits several participants.
    std::optional<int> participantePorTexto(const QString &t)
    {
        carregaParticipantes();
        static const int ordens[3][3] = {{0, 1, 2}, {1, 0, 2}, {2, 1, 0}};
        const int s = p.sequenciaParticipante >= 0 && p.sequenciaParticipante < 3 ? p.sequenciaParticipante : 0;
        for (int k : ordens[s]) {
            if (k == 0) {
                // Compared by digits only, so punctuation in the file's document makes no
                // difference.
                const QString doc = importacaoResDigitos(t);
                if (!doc.isEmpty()) {
                    auto it = participantePorDocumento.find(doc);
                    if (it != participantePorDocumento.end())
                        return *it;
                }
            } else if (k == 1) {
                auto it = participantePorApelido.find(t.toUpper());
                if (it != participantePorApelido.end())
                    return *it;
            } else if (importacaoResSoDigitos(t)) {
                const int n = t.toInt();
                if (participantes.contains(n))
                    return n;
            }
        }
        return std::nullopt;
    }

    // Must run after resolveConta on the same side, because it reads lado.info. When the account
    // takes no participant, or was not resolved, the file's participant text is dropped without a
    // finding. A code from the exchange plan is used as it comes and skips the look-up by text.
    void resolveParticipante(ImportacaoResLado &lado, std::optional<int> fixo, qint64 linha, const char *nomeLado,
                             std::vector<QString> &pendencias)
    {
        // Only an account that takes participants keeps one.
        if (!lado.info || lado.info->participante <= 0) {
            lado.participanteTexto.clear();
            return;
        }
        if (fixo) {
            lado.participante = *fixo;
            return;
        }
        if (lado.participanteTexto.isEmpty())
            return;
        lado.participante = participantePorTexto(lado.participanteTexto);
        if (!lado.participante)
            pendencias.push_back(QStringLiteral("Linha %1: participante %2 \"%3\" não encontrado.")
                                     .arg(linha)
                                     .arg(QString::fromUtf8(nomeLado), lado.participanteTexto));
    }

    // --- rows ------------------------------------------------------------------------------------

    struct Linha {
        // Points into the company table loaded at the start of the run; the row does not own it.
        const ImportacaoResEmpresa *emp = nullptr;
        QDate data;
        Currency valor;
        ImportacaoResLado deb, cre;
        std::optional<int> historico;
        QString historicoTexto;
        QString lote, documento, complemento, notaExp;
        // conciliado is a pair of bits: 1 for the debit side and 2 for the credit side, so 3 marks
        // both.
        int contabilizacao = 0, conciliado = 0;
        int empreeD = 0, uniD = 0, empreeC = 0, uniC = 0;
        qint64 linha = 0;
    };

    // A split ready to be stored. debCre is 0 when it belongs to the debit side and 1 for the
    // credit side; centro is the plan of cost centers and codigo the center within it.
    struct RateioPronto {
        int debCre = 0;
        int centro = 0;
        int codigo = 0;
        Currency valor;
        double percentual = 0;
    };

    // Keeps "no code" apart from code 0 in the datasets, where an absent account, participant or
    // history must be null.
    static QVariant inteiroOuNulo(const std::optional<int> &v)
    {
        return v ? QVariant(qlonglong(*v)) : QVariant();
    }
    static QVariant textoOuNulo(const QString &s)
    {
        return s.isEmpty() ? QVariant() : QVariant(s);
    }

    // The row as the entry store takes it: what the posting would read back
    // from the datasets.
    void adicionaLinhaDireta(const Linha &l, const std::vector<RateioPronto> &rats)
    {
        // Here absent codes become 0, while the datasets hold null for them. A field added to the
        // entry has to be filled both here and in adicionaLinha, or the two outputs will differ.
        Lancamento &e = direto->lancamentos.emplace_back();
        e.empresa = l.emp->codigo;
        e.data = l.data;
        e.debito = l.deb.conta.value_or(0);
        e.credito = l.cre.conta.value_or(0);
        // Only a side whose account takes participants has one (resolveParticipante).
        e.terceiroDebito = l.deb.participante.value_or(0);
        e.terceiroCredito = l.cre.participante.value_or(0);
        e.valor = l.valor;
        e.contabilizacao = l.contabilizacao;
        e.plano = l.emp->plano;
        e.planoHistorico = l.emp->historico;
        e.historico = l.historico.value_or(0);
        e.complemento = l.complemento;
        e.documento = l.documento;
        e.loteTexto = l.lote.trimmed();
        e.conciliadoDebito = (l.conciliado & 1) != 0;
        e.conciliadoCredito = (l.conciliado & 2) != 0;
        e.notaExplicativa = l.notaExp;
        e.empreendimentoDebito = l.empreeD;
        e.unidadeDebito = l.uniD;
        e.empreendimentoCredito = l.empreeC;
        e.unidadeCredito = l.uniC;
        e.rateios.reserve(rats.size());
        for (const RateioPronto &r : rats)
            e.rateios.push_back(RateioCentroCusto{r.debCre, r.centro, r.codigo, r.valor, r.percentual});
        // Goes into a second list at the same position as its entry, so the file's texts can be
        // matched to the entry by index. Each entry must therefore add exactly one line here.
        LinhaImportacaoResolvida &i = direto->linhas.emplace_back();
        i.linha = l.linha;
        i.debitoArq = l.deb.texto;
        i.creditoArq = l.cre.texto;
        i.terceiroDArq = l.deb.participanteTexto;
        i.terceiroCArq = l.cre.participanteTexto;
        i.historicoArq = l.historicoTexto;
        // -1 says that there is no resolved account on this side, as distinct from 0, an account
        // that takes no participant.
        i.tipoTerceiroD = l.deb.info ? l.deb.info->participante : -1;
        i.tipoTerceiroC = l.cre.info ? l.cre.info->participante : -1;
    }

    // Stores one finished entry with its splits in whichever output is active. The key, the month
    // and the count are updated before the outputs part, so the lock check and the totals work the
    // same for both.
    void adicionaLinha(const Linha &l, const std::vector<RateioPronto> &rats)
    {
        ++chave;
        // The month is packed as year times 100 plus month: March 2024 gives 202403.
        // verificaPeriodos takes it apart again, and the map keeps each company and month once
        // however many rows fall in it.
        meses[{l.emp->codigo, l.data.year() * 100 + l.data.month()}] = true;
        ++res.lancamentos;
        if (direto) {
            adicionaLinhaDireta(l, rats);
            return;
        }
        const size_t base = blocoLanc.size();
        blocoLanc.resize(base + size_t(nl));
        // Valid only until blocoLanc grows again, which is why the pointer is taken after the
        // resize and used for this row alone. The same holds for the split buffer below.
        QVariant *v = blocoLanc.data() + base;
        v[fChave] = qlonglong(chave);
        v[fEmp] = qlonglong(l.emp->codigo);
        v[fData] = l.data;
        v[fDeb] = inteiroOuNulo(l.deb.conta);
        v[fTerD] = inteiroOuNulo(l.deb.participante);
        v[fCre] = inteiroOuNulo(l.cre.conta);
        v[fTerC] = inteiroOuNulo(l.cre.participante);
        v[fValor] = QVariant::fromValue(l.valor);
        v[fHist] = inteiroOuNulo(l.historico);
        v[fLote] = l.lote;
        v[fDcto] = l.documento;
        v[fCompl] = l.complemento;
        v[fTipoTerD] = l.deb.info ? QVariant(qlonglong(l.deb.info->participante)) : QVariant();
        v[fTipoTerC] = l.cre.info ? QVariant(qlonglong(l.cre.info->participante)) : QVariant();
        v[fAltTerD] = qlonglong(0);
        v[fAltTerC] = qlonglong(0);
        v[fPlano] = qlonglong(l.emp->plano);
        v[fPlanoHist] = qlonglong(l.emp->historico);
        v[fContab] = qlonglong(l.contabilizacao);
        v[fConcD] = (l.conciliado & 1) ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        v[fConcC] = (l.conciliado & 2) ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        v[fNotaExp] = l.notaExp;
        v[fEmpreeD] = l.empreeD ? QVariant(qlonglong(l.empreeD)) : QVariant();
        v[fUniD] = l.uniD ? QVariant(qlonglong(l.uniD)) : QVariant();
        v[fEmpreeC] = l.empreeC ? QVariant(qlonglong(l.empreeC)) : QVariant();
        v[fUniC] = l.uniC ? QVariant(qlonglong(l.uniC)) : QVariant();
        v[fLinha] = qlonglong(l.linha);
        v[fDebArq] = textoOuNulo(l.deb.texto);
        v[fCreArq] = textoOuNulo(l.cre.texto);
        v[fTerDArq] = textoOuNulo(l.deb.participanteTexto);
        v[fTerCArq] = textoOuNulo(l.cre.participanteTexto);
        v[fHistArq] = textoOuNulo(l.historicoTexto);
        for (const RateioPronto &r : rats) {
            const size_t b = blocoRat.size();
            blocoRat.resize(b + size_t(nr));
            QVariant *w = blocoRat.data() + b;
            w[rChave] = qlonglong(chave);
            w[rDebCre] = qlonglong(r.debCre);
            w[rCentro] = qlonglong(r.centro);
            w[rTpcc] = qlonglong(r.codigo);
            w[rValor] = QVariant::fromValue(r.valor);
            w[rPerc] = r.percentual;
        }
        // Checked after the splits are added, so an entry and its splits leave in the same flush.
        // Splits alone never trigger one.
        if (blocoLanc.size() >= size_t(nl) * kImportacaoResBloco)
            descarrega();
    }

    // Passes on whatever has been collected, entries before their splits. It runs for each full
    // block and once more at the end for the rest; in direct output both buffers are empty and
    // nothing is appended.
    void descarrega()
    {
        if (!blocoLanc.empty())
            lancamentos.AppendRows(std::move(blocoLanc));
        if (!blocoRat.empty())
            rateios.AppendRows(std::move(blocoRat));
    }

    // Checks the cost center splits and computes value and percentage for each. Unlike an unknown
    // account, a fault here throws, so the row is not stored with part of its splits. Both sides
    // must be resolved first, as their accounts decide where the splits go. fixos and textosCentro
    // run parallel to g.rateios and need the same length.
    std::vector<RateioPronto> resolveRateios(const RegistroImportado &g, const Linha &l,
                                             const std::vector<std::optional<int>> &fixos,
                                             const std::vector<QString> &textosCentro)
    {
        std::vector<RateioPronto> out;
        if (g.rateios.empty())
            return out;
        // The side that takes the splits: the income-statement account's;
        // when both or neither are, the debit when there is one.
        const bool temDeb = l.deb.conta || !l.deb.texto.isEmpty();
        const bool resD = l.deb.info && l.deb.info->relatorio == 1;
        const bool resC = l.cre.info && l.cre.info->relatorio == 1;
        int lado = temDeb ? 0 : 1;
        // With a bank account on the debit and a revenue account on the credit, resD is false and
        // resC is true, so the splits go to the credit, side 1. With two income-statement accounts
        // they stay on the debit.
        if (resD != resC)
            lado = resD ? 0 : 1;
        const int plano = l.emp->centro;
        const ImportacaoResCentros &pc = planoCentros(plano);
        bool todosPercentuais = true;
        double somaPerc = 0;
        qint64 soma = 0;
        for (size_t i = 0; i < g.rateios.size(); ++i) {
            const RateioImportado &ri = g.rateios[i];
            // A split read from a line of its own is reported under that line, otherwise under the
            // line of the entry.
            const qint64 rl = ri.linha > 0 ? ri.linha : l.linha;
            RateioPronto r;
            r.debCre = lado;
            r.centro = plano;
            const QString ct = textosCentro[i];
            std::optional<int> cod = fixos[i];
            if (!cod) {
                if (ct.isEmpty())
                    throw EImportacao::Na(rl, QStringLiteral("Centro de Custo:"),
                                          QStringLiteral("centro de custo não informado."));
                // Cost centers are found by classification or by code, with no nickname as
                // accounts have. Other text leaves cod empty and ends in the message below.
                if (ct.contains(QLatin1Char('.'))) {
                    auto it = pc.porClassificacao.find(ct);
                    if (it != pc.porClassificacao.end())
                        cod = *it;
                } else if (importacaoResSoDigitos(ct) && pc.tipoPorCodigo.contains(ct.toInt())) {
                    cod = ct.toInt();
                }
            }
            // Covers fixed codes as well: a code from a migration or the exchange plan must also
            // exist in this plan and not be of type 0.
            if (!cod || !pc.tipoPorCodigo.contains(*cod) || pc.tipoPorCodigo.value(*cod) == 0)
                throw EImportacao::Na(rl, QStringLiteral("Centro de Custo:"),
                                      QStringLiteral("centro de custo \"%1\" não encontrado no plano de centros de custo %2.")
                                          .arg(ct.isEmpty() && cod ? QString::number(*cod) : ct)
                                          .arg(plano));
            r.codigo = *cod;
            const QString valor = ri.valor.trimmed();
            const QString perc = ri.rateio.trimmed();
            // A value wins over a percentage when both are filled. One split given by value also
            // switches off the rounding adjustment for the whole entry.
            if (!valor.isEmpty()) {
                r.valor = TImportacaoLancamentoContabilTxtMgr::ConverteValor(valor, rl, QStringLiteral("Valor:"));
                todosPercentuais = false;
            } else if (!perc.isEmpty()) {
                QString pt = perc;
                pt.remove(QLatin1Char('%'));
                pt.replace(QLatin1Char(','), QLatin1Char('.'));
                bool ok = false;
                const double pv = pt.trimmed().toDouble(&ok);
                // Written as !(pv > 0) so that a value that is not a number is refused along with
                // zero and negatives.
                if (!ok || !(pv > 0) || pv > 100)
                    throw EImportacao::Na(rl, QStringLiteral("Rateio:"),
                                          QStringLiteral("percentual inválido \"%1\".").arg(perc));
                somaPerc += pv;
                // Cents of the entry value, rounded half away from zero.
                const double centavos = double(l.valor.raw()) / 100.0 * pv / 100.0;
                // raw() counts ten-thousandths, so 100 of them make a cent. For 100.00 and 33.33
                // percent, raw 1000000 becomes 10000 cents, then 3333 cents, stored as raw 333300.
                r.valor = Currency::fromRaw(qint64(std::llround(centavos)) * 100);
                r.percentual = pv;
            } else {
                throw EImportacao::Na(rl, QStringLiteral("Rateio:"),
                                      QStringLiteral("informe o valor ou o percentual do rateio."));
            }
            out.push_back(r);
        }
        // Percentages that add up to the whole: the last split takes what
        // the rounding left.
        if (todosPercentuais && std::fabs(somaPerc - 100.0) < 1e-9) {
            qint64 outros = 0;
            for (size_t i = 0; i + 1 < out.size(); ++i)
                outros += out[i].valor.raw();
            out.back().valor = Currency::fromRaw(l.valor.raw() - outros);
        }
        for (RateioPronto &r : out) {
            soma += r.valor.raw();
            // Splits given by value get their percentage from the entry: 25.00 of 100.00 gives 25.
            // The test on the entry value avoids a division by zero.
            if (r.percentual == 0 && l.valor.raw() > 0)
                r.percentual = double(r.valor.raw()) * 100.0 / double(l.valor.raw());
            // Also catches percentages that round to nothing: 10 percent of 0.01 is a tenth of a
            // cent and becomes 0.
            if (r.valor.raw() <= 0)
                throw EImportacao::Na(l.linha, QStringLiteral("Rateio:"),
                                      QStringLiteral("o valor do rateio deve ser maior que zero."));
        }
        // Splits may cover less than the entry; only a sum above it is refused. The last split was
        // adjusted earlier, so rounding alone does not trip this check when the percentages make
        // 100.
        if (soma > l.valor.raw())
            throw EImportacao::Na(l.linha, QString(),
                                  QStringLiteral("a soma dos rateios (%1) ultrapassa o valor do lançamento (%2).")
                                      .arg(Currency::fromRaw(soma).toString(), l.valor.toString()));
        return out;
    }

    // Trims before measuring, so outer spaces never make a text too long. A text over the limit is
    // refused, not cut; a limit of 0 or less turns the check off.
    QString textoLimitado(const QString &s, int tamanho, qint64 linha, const QString &campo)
    {
        const QString t = s.trimmed();
        if (tamanho > 0 && t.size() > tamanho)
            throw EImportacao::Na(linha, campo, QStringLiteral("o texto tem mais de %1 caracteres.").arg(tamanho));
        return t;
    }

    // Builds the complement from a history text that contains an asterisk; other rows keep the
    // complement they came with. It needs the resolved accounts, participants and history of the
    // row, so processa calls it after those steps.
    QString complementoPeloHistorico(const Linha &l)
    {
        if (!l.historico)
            return l.complemento;
        const QString hist = planoHistoricos(l.emp->historico).value(*l.historico);
        if (!hist.contains(QLatin1Char('*')))
            return l.complemento;
        // One object is created at the first need and serves the whole run. InicializaVariaveis
        // comes before the setters for each row, since the setters of absent accounts and
        // participants are skipped.
        if (!asterisco) {
            asterisco = std::make_unique<TSubstituiAsterisco>();
            asterisco->SetConnection(&c);
        }
        TSubstituiAsterisco &s = *asterisco;
        s.InicializaVariaveis(false);
        s.SetHistorico(l.emp->historico, *l.historico);
        s.SetPlanoContas(l.emp->plano);
        s.SetData(l.data);
        if (l.deb.conta)
            s.SetDebito(*l.deb.conta);
        if (l.cre.conta)
            s.SetCredito(*l.cre.conta);
        if (l.deb.participante)
            s.SetParticipanteDebito(*l.deb.participante);
        if (l.cre.participante)
            s.SetParticipanteCredito(*l.cre.participante);
        s.SetDocumento(l.documento);
        s.SetComplemento(l.complemento);
        s.SetLote(l.lote);
        s.SetValor(l.valor);
        s.SetSubstituiComplemento(true);
        s.FCodEmp = l.emp->codigo;
        return s.GetComplementoAsterisco(l.emp->codigo, l.complemento, 0);
    }

    // Pendencies of one row: in migration mode offered to the handler first.
    bool aceitaPendencias(const RegistroImportado &g, const std::vector<QString> &pendencias, TITrataMigracao trata)
    {
        if (pendencias.empty())
            return true;
        // The handler sees only the first pendency. If it takes the row, the row is listed as not
        // imported and the rest of its messages are dropped; if it declines, or there is no
        // handler, all of them become findings and the row is still stored.
        if (trata && trata->TrataLinhaNaoImportada(g, pendencias.front())) {
            res.naoImportadas.push_back({g, pendencias.front()});
            return false;
        }
        for (const QString &t : pendencias)
            res.achados.push_back({0, t});
        return true;
    }

    // Takes one record from text to stored entry. Conversions come first and throw on bad data;
    // then the migration's mappings and the exchange plan supply codes, and the registers confirm
    // them. Nothing is stored until the splits and extra values have passed, so a record that
    // throws in these checks leaves no partial entry behind. The order matters: participants need
    // accounts, and the complement and splits need both.
    void processa(const RegistroImportado &g, TITrataMigracao trata, const TraducaoMigracao &traducao)
    {
        Linha l;
        l.linha = g.linha;
        l.data = TImportacaoLancamentoContabilTxtMgr::ConverteData(g.data, g.linha);
        // Both limits are inclusive, and an invalid limit leaves that end open. A row outside is
        // reported and listed as not imported, but does not stop the run. The test comes before
        // the other conversions, so faults in the remaining fields of such a row are not raised.
        if ((p.dataInicial.isValid() && l.data < p.dataInicial) || (p.dataFinal.isValid() && l.data > p.dataFinal)) {
            const QString motivo = QStringLiteral("Linha %1: data %2 fora do período informado; a linha não foi importada.")
                                       .arg(g.linha)
                                       .arg(l.data.toString(QStringLiteral("dd/MM/yyyy")));
            res.achados.push_back({2, motivo});
            res.naoImportadas.push_back({g, motivo});
            return;
        }
        l.valor = TImportacaoLancamentoContabilTxtMgr::ConverteValor(g.valor, g.linha);
        l.contabilizacao = TImportacaoLancamentoContabilTxtMgr::ConverteContabilizacao(g.contabilizacao, g.linha);
        l.conciliado = TImportacaoLancamentoContabilTxtMgr::ConverteConciliado(g.conciliado, g.linha);
        l.emp = &empresaDaLinha(g.filial, g.linha);
        l.lote = textoLimitado(g.lote, tamLote, g.linha, QStringLiteral("Lote:"));
        l.documento = textoLimitado(g.documento, tamDcto, g.linha, QStringLiteral("Documento:"));
        l.complemento = textoLimitado(g.complemento, 32700, g.linha, QStringLiteral("Complemento:"));
        l.notaExp = g.notaExplicativa.trimmed();
        // Texts are trimmed here once, because the look-ups compare them as they are and an empty
        // text means that the field is absent.
        l.deb.texto = g.debito.trimmed();
        l.cre.texto = g.credito.trimmed();
        l.deb.participanteTexto = g.participanteDebito.trimmed();
        l.cre.participanteTexto = g.participanteCredito.trimmed();
        l.historicoTexto = g.historico.trimmed();

        std::optional<int> debFixo, creFixo, terDFixo, terCFixo, histFixo;
        std::vector<std::optional<int>> ccFixos(g.rateios.size());
        std::vector<QString> ccTextos(g.rateios.size());
        for (size_t i = 0; i < g.rateios.size(); ++i)
            ccTextos[i] = g.rateios[i].centro.trimmed();
        // A migration's mappings give the codes; the file's texts stay for
        // the messages and the migrated-entry rows.
        if (traducao.debito)
            debFixo = traducao.debito;
        if (traducao.credito)
            creFixo = traducao.credito;
        for (size_t i = 0; i < traducao.centros.size() && i < ccFixos.size(); ++i)
            ccFixos[i] = traducao.centros[i];
        if (troca) {
            // The plan receives the file's texts, even for a side that already has a code from the
            // migration's mappings.
            EntradaTroca e;
            e.debito = l.deb.texto;
            e.credito = l.cre.texto;
            e.participanteDebito = l.deb.participanteTexto;
            e.participanteCredito = l.cre.participanteTexto;
            e.historico = l.historicoTexto;
            // Before the accounts are known the splits are matched on the
            // side the file's texts point to (debit when it has one).
            for (const QString &ct : ccTextos)
                e.rateios.push_back({ct, l.deb.texto.isEmpty()});
            const ResultadoTroca t = troca->Aplica(e);
            // A fixed code replaces the text and overrides a code from the migration's mappings.
            // The other two outcomes change only the text, so a code already mapped stays in force
            // and still wins in resolveConta.
            auto aplica = [](const ResultadoCampoTroca &r, QString &texto, std::optional<int> &fixo) {
                if (r.destino == TDestinoTroca::Fixo)
                    fixo = r.codigo, texto.clear();
                else if (r.destino == TDestinoTroca::Branco)
                    texto.clear();
                else
                    texto = r.texto.trimmed();
            };
            aplica(t.debito, l.deb.texto, debFixo);
            aplica(t.credito, l.cre.texto, creFixo);
            aplica(t.participanteDebito, l.deb.participanteTexto, terDFixo);
            aplica(t.participanteCredito, l.cre.participanteTexto, terCFixo);
            aplica(t.historico, l.historicoTexto, histFixo);
            for (size_t i = 0; i < t.rateios.size() && i < ccTextos.size(); ++i)
                aplica(t.rateios[i], ccTextos[i], ccFixos[i]);
            l.empreeD = t.empreendimentoDebito;
            l.uniD = t.unidadeDebito;
            l.empreeC = t.empreendimentoCredito;
            l.uniC = t.unidadeCredito;
        }
        std::vector<QString> pendencias;
        // One chart serves both sides, the one of the row's own company, which may differ from the
        // chart of the importing company.
        const ImportacaoResPlanoContas &pc = planoContas(l.emp->plano);
        resolveConta(l.deb, debFixo, pc, l.emp->plano, g.linha, "débito", pendencias);
        resolveConta(l.cre, creFixo, pc, l.emp->plano, g.linha, "crédito", pendencias);
        // The texts are tested as well as the accounts: a side that was given but not found
        // already has its finding and must not be reported as missing.
        if (!l.deb.conta && !l.cre.conta && l.deb.texto.isEmpty() && l.cre.texto.isEmpty())
            throw EImportacao::Na(g.linha, QStringLiteral("Débito:"),
                                  QStringLiteral("informe a conta débito ou a conta crédito."));
        resolveParticipante(l.deb, terDFixo, g.linha, "débito", pendencias);
        resolveParticipante(l.cre, terCFixo, g.linha, "crédito", pendencias);
        if (histFixo || !l.historicoTexto.isEmpty()) {
            const QHash<int, QString> &hs = planoHistoricos(l.emp->historico);
            std::optional<int> h = histFixo;
            // Histories are known by number only. Text that is not all digits leaves h empty and
            // becomes a pendency, as does a number that the plan does not have.
            if (!h && importacaoResSoDigitos(l.historicoTexto))
                h = l.historicoTexto.toInt();
            if (h && hs.contains(*h)) {
                l.historico = h;
            } else {
                if (l.historicoTexto.isEmpty() && h)
                    l.historicoTexto = QString::number(*h);
                pendencias.push_back(QStringLiteral("Linha %1: histórico \"%2\" não encontrado no plano de históricos %3.")
                                         .arg(g.linha)
                                         .arg(l.historicoTexto)
                                         .arg(l.emp->historico));
            }
        }
        if (p.alterarComplemento)
            l.complemento = complementoPeloHistorico(l);
        const std::vector<RateioPronto> rats = resolveRateios(g, l, ccFixos, ccTextos);
        // Checked before the main entry is stored: a missing preparation throws here, while
        // nothing of the row has been added yet. The entries themselves are made further down,
        // once the pendencies are accepted.
        if (p.planilha)
            verificaValoresAdicionais(g, l);
        if (!aceitaPendencias(g, pendencias, trata))
            return;
        adicionaLinha(l, rats);
        if (p.planilha)
            adicionaValoresAdicionais(g, l);
    }

    // The fine, interest, discount and additional values of a spreadsheet
    // row, each an entry of its own through the spreadsheet preparation.
    std::vector<std::pair<int, Currency>> extras;

    // Collects the filled, nonzero extra values of a row in extras and makes sure that each has a
    // preparation with at least one account. It clears the list first, so values of a row that was
    // later rejected do not reach the next one.
    void verificaValoresAdicionais(const RegistroImportado &g, const Linha &l)
    {
        extras.clear();
        static const QString nomes[8] = {QStringLiteral("Multa:"), QStringLiteral("Juros:"), QStringLiteral("Desconto:"),
                                         QStringLiteral("Valor adicional 1:"), QStringLiteral("Valor adicional 2:"),
                                         QStringLiteral("Valor adicional 3:"), QStringLiteral("Valor adicional 4:"),
                                         QStringLiteral("Valor adicional 5:")};
        const QString *textos[8] = {&g.multa, &g.juros, &g.desconto, &g.valoresAdicionais[0], &g.valoresAdicionais[1],
                                    &g.valoresAdicionais[2], &g.valoresAdicionais[3], &g.valoresAdicionais[4]};
        for (int i = 0; i < 8; ++i) {
            if (textos[i]->trimmed().isEmpty())
                continue;
            const Currency v = TImportacaoLancamentoContabilTxtMgr::ConverteValorOpcional(*textos[i], g.linha, nomes[i]);
            if (v.raw() == 0)
                continue;
            // Asked for only when a value exists, so a spreadsheet without extra values does not
            // need a preparation at all. The plan is the importing company's, also for rows of a
            // branch.
            const ImportacaoResPreparacao &pr = preparacaoPlanilha(empresas[p.empresa].online);
            if (!pr.existe || (pr.deb[i] == 0 && pr.cre[i] == 0))
                throw EImportacao::Na(g.linha, QString(),
                                      QStringLiteral("Preparação para importação via planilha eletrônica não encontrada "
                                                     "para o plano de contabilização %1.")
                                          .arg(empresas[p.empresa].online));
            extras.emplace_back(i, v);
        }
        (void)l;
    }

    // Stores each value collected by verificaValoresAdicionais as a separate entry with the date,
    // company, lot, document and complement of its row. A fine and interest on one row thus give
    // three entries in total. These entries carry no splits, and their codes come from the
    // preparation.
    void adicionaValoresAdicionais(const RegistroImportado &g, const Linha &base)
    {
        if (extras.empty())
            return;
        // Loaded for certain at this point: extras has an element only after
        // verificaValoresAdicionais has read the preparation.
        const ImportacaoResPreparacao &pr = *preparacao;
        const ImportacaoResPlanoContas &pc = planoContas(base.emp->plano);
        const QString terD = g.participanteDebito.trimmed(), terC = g.participanteCredito.trimmed();
        for (const auto &[i, v] : extras) {
            Linha l;
            l.emp = base.emp;
            l.linha = base.linha;
            l.data = base.data;
            l.valor = v;
            l.lote = base.lote;
            l.documento = base.documento;
            l.complemento = base.complemento;
            l.contabilizacao = base.contabilizacao;
            std::vector<QString> pendencias;
            // The codes are passed as text, so they follow the same look-up as codes in the file
            // and the messages can show them. A side set to 0 stays empty and the entry has one
            // side.
            l.deb.texto = pr.deb[i] ? QString::number(pr.deb[i]) : QString();
            l.cre.texto = pr.cre[i] ? QString::number(pr.cre[i]) : QString();
            l.deb.participanteTexto = terD;
            l.cre.participanteTexto = terC;
            resolveConta(l.deb, std::nullopt, pc, l.emp->plano, g.linha, "débito", pendencias);
            resolveConta(l.cre, std::nullopt, pc, l.emp->plano, g.linha, "crédito", pendencias);
            resolveParticipante(l.deb, std::nullopt, g.linha, "débito", pendencias);
            resolveParticipante(l.cre, std::nullopt, g.linha, "crédito", pendencias);
            if (pr.hist[i]) {
                l.historicoTexto = QString::number(pr.hist[i]);
                if (planoHistoricos(l.emp->historico).contains(pr.hist[i]))
                    l.historico = pr.hist[i];
                else
                    pendencias.push_back(QStringLiteral("Linha %1: histórico \"%2\" não encontrado no plano de históricos %3.")
                                             .arg(g.linha)
                                             .arg(l.historicoTexto)
                                             .arg(l.emp->historico));
            }
            // Not offered to the migration handler, since the main entry of the row is already
            // stored; the messages go straight to the findings.
            for (const QString &t : pendencias)
                res.achados.push_back({0, t});
            adicionaLinha(l, {});
        }
    }

    // Checks each company and month that received entries, once per pair. It runs after all rows,
    // so a locked month is reported as one finding and does not keep its rows out of the output.
    void verificaPeriodos()
    {
        for (const auto &[chaveMes, usado] : meses) {
            (void)usado;
            // 202403 gives 2024 and 3, so the period runs from 1 March to the day before 1 April,
            // 31 March. Going through the next month gets the length of each month right, leap
            // years included.
            const QDate ini(chaveMes.second / 100, chaveMes.second % 100, 1);
            const QDate fim = ini.addMonths(1).addDays(-1);
            QString msg;
            if (p.verificador) {
                TVerificacaoBloqueio q;
                q.empresa = chaveMes.first;
                q.dataInicial = ini;
                q.dataFinal = fim;
                const bool mostrava = p.verificador->ShowMessages();
                // Messages are switched off for the check because a lock is reported as a finding;
                // the setting the verifier had before is put back right after.
                p.verificador->SetShowMessages(false);
                const bool bloqueado = p.verificador->Verificar(q);
                p.verificador->SetShowMessages(mostrava);
                if (bloqueado)
                    msg = p.verificador->MensagemBloqueio();
            } else {
                msg = TBloqLanMGR::VerificaPeriodoLancamento(c, chaveMes.first, ini, fim, {}, {});
            }
            if (!msg.isEmpty())
                res.achados.push_back(
                    {0, QStringLiteral("Empresa %1, %2: %3")
                            .arg(chaveMes.first)
                            .arg(ini.toString(QStringLiteral("MM/yyyy")), msg)});
        }
    }
};

TResolucaoImportacao::TResolucaoImportacao(Connection &c, const ParametrosResolucao &p, ClientDataSet &lancamentos,
                                           ClientDataSet &rateios)
    : m(std::make_unique<Impl>(c, p, lancamentos, rateios))
{
}

// Defined here, where Impl is a complete type, as the unique_ptr needs that to delete it.
TResolucaoImportacao::~TResolucaoImportacao() = default;

// Sends the entries to the given list in place of the datasets and empties that list at once. It
// has to be called before Executa, and the list must live until Executa returns. Null switches
// back to the datasets.
void TResolucaoImportacao::SetSaidaDireta(LancamentosImportacaoResolvidos *resolvidos)
{
    m->direto = resolvidos;
    if (resolvidos)
        resolvidos->clear();
}

// Meant for one run per object: the result is moved out at the end, while the key counter, the
// months and the loaded registers are not reset. The companies must be loaded before the first
// record, since each row looks up its company.
ResultadoResolucao TResolucaoImportacao::Executa(ILeitorRegistros &leitor, TITrataMigracao trata)
{
    m->carregaEmpresas();
    if (m->p.planoTroca > 0)
        m->troca = std::make_unique<TAplicaPlanoTroca>(m->c, m->p.planoTroca);
    while (std::optional<RegistroImportado> g = leitor.Proximo()) {
        TraducaoMigracao traducao;
        if (trata) {
            const DecisaoMigracao d = trata->PreparaRegistro(*g, traducao);
            // Records that the handler does not want imported are passed over before conversion.
            // They get neither a finding nor an entry in the list of rows not imported.
            if (d != DecisaoMigracao::Importa)
                continue;
        }
        try {
            m->processa(*g, trata, traducao);
        } catch (const EImportacao &e) {
            // A migration hands the line over instead of stopping.
            if (!trata || !trata->TrataLinhaNaoImportada(*g, e.message()))
                throw;
            m->res.naoImportadas.push_back({*g, e.message()});
        }
    }
    // Writes the last, partly filled block. Without this step, a file smaller than one block would
    // leave the datasets empty.
    m->descarrega();
    m->verificaPeriodos();
    return std::move(m->res);
}

} // namespace zorv
