/*
 * Tells the kind of a spreadsheet file, reads its rows ahead on a separate thread and assembles
 * them into entries through a stored layout. LeitorPlanilha picks the reader for the kind and
 * wraps it in PlanilhaImp_Antecipado, so the caller works on rows already read.
 * LeitorRegistrosPlanilha pulls those rows into a queue, holds back as many as the layout discards
 * at the end, and sends each cell to a field by its column's option. An entry is held until the
 * next one or the end of the sheet, because split rows after it are added to it.
 */
#include "platform/importacao/PlanilhaImportacao.h"

#include "platform/importacao/PlanilhaInterno.h"
#include "platform/importacao/LeituraAntecipada.h"

#include "platform/db/Connection.h"
#include "platform/db/Sql.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>


namespace zorv {

// ---- the kinds of file ----------------------------------------------------------

namespace {

enum class PlanilhaImp_Tipo { Xlsx, Xls, Texto };

// Content decides first and the extension last, so a workbook renamed to .csv is still read as a
// workbook.
PlanilhaImp_Tipo PlanilhaImp_TipoDoArquivo(const QString &arquivo)
{
    const QString nome = QFileInfo(arquivo).fileName();
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw EImportacao(QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(nome, f.errorString()));
    const QByteArray inicio = f.read(8);
    // The second mark is that of a zip without entries; it goes to the workbook reader whatever
    // the file is called.
    if (inicio.startsWith("PK\x03\x04") || inicio.startsWith("PK\x05\x06"))
        return PlanilhaImp_Tipo::Xlsx;
    if (inicio == QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))
        return PlanilhaImp_Tipo::Xls;
    // Tested before the extension, so an empty .csv is refused as well.
    if (inicio.isEmpty())
        throw PlanilhaInvalida(arquivo, QStringLiteral("o arquivo está vazio."));
    const QString ext = QFileInfo(arquivo).suffix().toLower();
    if (ext == u"csv" || ext == u"txt")
        return PlanilhaImp_Tipo::Texto;
    throw PlanilhaInvalida(arquivo, QStringLiteral("o conteúdo não é de uma pasta de trabalho (.xlsx ou .xls)."));
}

// The sheet read ahead (LeituraAntecipada) while the caller checks and
// converts the rows already read: unpacking and parsing a large workbook
// costs as much as everything done with its rows. The rows' numbers and the
// size the sheet declares come with each row, as the reader gave them then.
class PlanilhaImp_Antecipado : public LeitorPlanilha::Impl {
public:
    // What the reader knows on opening is taken before its thread starts.
    explicit PlanilhaImp_Antecipado(std::unique_ptr<LeitorPlanilha::Impl> fonte)
        : m_fonte(abertura(std::move(fonte))), m_leitura([this](LinhaLida &l) { return le(l); })
    {
    }

    bool Proxima(QStringList &celulas) override
    {
        LinhaLida l;
        if (!m_leitura.Proxima(l))
            return false;
        // Copied from the row and not from m_fonte, which may already be thousands of rows ahead.
        // At the end of the sheet the last row's number stays.
        linha = l.numero;
        total = l.total;
        celulas = std::move(l.celulas);
        return true;
    }

private:
    struct LinhaLida {
        qint64 numero = 0;
        qint64 total = -1;
        QStringList celulas;
    };
    // Runs while m_fonte is being initialised, before m_leitura starts the thread, so fonte can
    // still be read without a lock.
    std::unique_ptr<LeitorPlanilha::Impl> abertura(std::unique_ptr<LeitorPlanilha::Impl> fonte)
    {
        total = fonte->total;
        formato = fonte->formato;
        return fonte;
    }
    // On the reading thread.
    bool le(LinhaLida &l)
    {
        // Writes to l only: linha and total of this object belong to the caller's thread.
        if (!m_fonte->Proxima(l.celulas))
            return false;
        l.numero = m_fonte->linha;
        l.total = m_fonte->total;
        return true;
    }

    // Must stay declared before m_leitura. The thread starts as m_leitura is built and needs the
    // source by then; on destruction m_leitura goes first and joins the thread before the source
    // is freed.
    std::unique_ptr<LeitorPlanilha::Impl> m_fonte; // the reading thread's once reading starts
    LeituraAntecipada<LinhaLida> m_leitura;
};

} // namespace

EImportacao PlanilhaInvalida(const QString &arquivo, const QString &motivo)
{
    return EImportacao(
        QStringLiteral("O arquivo %1 não é uma planilha válida: %2").arg(QFileInfo(arquivo).fileName(), motivo));
}

// ---- LeitorPlanilha ---------------------------------------------------------------

LeitorPlanilha::LeitorPlanilha(const QString &arquivo, const QString &delimitador)
{
    switch (PlanilhaImp_TipoDoArquivo(arquivo)) {
    case PlanilhaImp_Tipo::Xlsx:
        m_impl = CriaLeitorXlsx(arquivo);
        break;
    case PlanilhaImp_Tipo::Xls:
        m_impl = CriaLeitorXls(arquivo);
        break;
    case PlanilhaImp_Tipo::Texto:
        m_impl = CriaLeitorTextoPlanilha(arquivo, delimitador);
        break;
    }
    // The inner reader is built on the caller's thread, so a fault on opening leaves this
    // constructor. Faults found by the reading thread come out of Proxima, after the rows read
    // before them.
    m_impl = std::make_unique<PlanilhaImp_Antecipado>(std::move(m_impl));
}

LeitorPlanilha::~LeitorPlanilha() = default;

bool LeitorPlanilha::Proxima(QStringList &celulas)
{
    return m_impl->Proxima(celulas);
}

qint64 LeitorPlanilha::Linha() const
{
    return m_impl->linha;
}

qint64 LeitorPlanilha::TotalLinhas() const
{
    return m_impl->total;
}

QString LeitorPlanilha::Formato() const
{
    return m_impl->formato;
}

// ---- ExcelToCSV -------------------------------------------------------------------

QStringList ExcelToCSV(QObject *owner, const QString &arquivo, int nLinhas, const QString &senha,
                       const QString &separador)
{
    Q_UNUSED(owner);
    Q_UNUSED(senha);
    // separador only joins the output; a text file is split by the default ";".
    LeitorPlanilha leitor(arquivo);
    QStringList linhas;
    QStringList celulas;
    // The count is tested before a row is asked for: with nLinhas 3 the loop ends after the third
    // row without waiting for a fourth.
    while ((nLinhas <= 0 || linhas.size() < nLinhas) && leitor.Proxima(celulas))
        linhas.append(celulas.join(separador));
    return linhas;
}

// ---- layouts ------------------------------------------------------------------------

LayoutPlanilhaLancamento LayoutPlanilhaLancamento::Le(Connection &c, int codigo)
{
    // Column names cannot be bound as query parameters, so they are built into the statement, from
    // the loop index alone.
    QString colunas;
    for (int i = 0; i < C_COLUNAS_PLANILHA; ++i)
        colunas += QStringLiteral(", BD") + LetrasColunaPlanilha(i);
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDMODELO, BDLINHA_INICIAL, BDDESCARTAR_LINHAS, BDARQUIVO")
                                 + colunas + QStringLiteral(" FROM ZORV_TCONFIG_IMP_LANC_PLAN WHERE BDCODIMPLANC = ?"),
                             {codigo});
    if (!q.next())
        throw EImportacao(QStringLiteral("Gerador de integração por planilha %1 não encontrado.").arg(codigo));
    LayoutPlanilhaLancamento l;
    l.codigo = codigo;
    l.modelo = q.value(0).toString();
    // toInt() would turn NULL into 0, hence the explicit default. A stored value below 1 passes
    // here and is raised to 1 by LeitorRegistrosPlanilha.
    l.linhaInicial = q.value(1).isNull() ? 1 : q.value(1).toInt();
    l.descartarLinhas = q.value(2).isNull() ? 0 : q.value(2).toInt();
    l.arquivo = q.value(3).toString();
    // The four fixed fields take positions 0 to 3, so sheet column i is at 4 + i. Both loops must
    // keep the same order; a NULL column becomes 0, not read.
    for (int i = 0; i < C_COLUNAS_PLANILHA; ++i)
        l.colunas[size_t(i)] = q.value(4 + i).toInt();
    return l;
}

QString LayoutPlanilhaLancamento::Legenda(int opcao)
{
    // "A|B" gives "B"; a text without a bar is given whole.
    const QString texto = OpcaoPlanilha(opcao);
    const qsizetype barra = texto.lastIndexOf(u'|');
    return barra < 0 ? texto : texto.mid(barra + 1);
}

// ---- LeitorRegistrosPlanilha -------------------------------------------------------

namespace {

// Where each option's text goes in an imported entry (nullptr: a split
// column or an option the entry does not carry).
QString *PlanilhaImp_Campo(RegistroImportado &r, int opcao)
{
    switch (opcao) {
    case opData: return &r.data;
    case opDebito: return &r.debito;
    case opCredito: return &r.credito;
    case opValor: return &r.valor;
    case opHistorico: return &r.historico;
    case opComplemento: return &r.complemento;
    case opDocumento: return &r.documento;
    case opLote: return &r.lote;
    case opContabilizacao: return &r.contabilizacao;
    case opConciliado: return &r.conciliado;
    case opParticipanteDebito: return &r.participanteDebito;
    case opParticipanteCredito: return &r.participanteCredito;
    case opFilial: return &r.filial;
    case opNotaExplicativa: return &r.notaExplicativa;
    case opMulta: return &r.multa;
    case opJuros: return &r.juros;
    case opDesconto: return &r.desconto;
    case opValor1: return &r.valoresAdicionais[0];
    case opValor2: return &r.valoresAdicionais[1];
    case opValor3: return &r.valoresAdicionais[2];
    case opValor4: return &r.valoresAdicionais[3];
    case opValor5: return &r.valoresAdicionais[4];
    case opEmpreendimentoDebito: return &r.empreendimentoDebito;
    case opUnidadeDebito: return &r.unidadeDebito;
    case opEmpreendimentoCredito: return &r.empreendimentoCredito;
    case opUnidadeCredito: return &r.unidadeCredito;
    case opPRCodigoImovel: return &r.prCodImovel;
    case opPRTipoDocumento: return &r.prTipoDoc;
    case opPRTipoLancamento: return &r.prTipoLan;
    case opPRTipoConta: return &r.prTipoCta;
    case opPRCodigoBancario: return &r.prCodBanc;
    case opPRTipoParticipante: return &r.prTipoPart;
    case opPRParticipante: return &r.prPart;
    case opPRCpfCnpj: return &r.prCpf;
    case opPRTipoOperacao: return &r.prTipoOper;
    case opPRTipoContaTransferencia: return &r.prTipoCtaTrans;
    case opPRCodigoBancarioTransferencia: return &r.prCodBancTrans;
    case opPRTipoOperacaoTransferencia: return &r.prTipoOperTrans;
    default: return nullptr;
    }
}

// True for an empty text as well as for one of blanks only.
bool PlanilhaImp_Vazio(const QString &s)
{
    for (QChar ch : s)
        if (!ch.isSpace())
            return false;
    return true;
}

} // namespace

LeitorRegistrosPlanilha::LeitorRegistrosPlanilha(const QString &arquivo, LayoutPlanilhaLancamento layout,
                                                 const QString &delimitador)
    : m_leitor(arquivo, delimitador), m_layout(std::move(layout)), m_arquivo(arquivo)
{
    if (m_layout.linhaInicial < 1)
        m_layout.linhaInicial = 1;
    // Proximo casts this count to size_t: a negative one would become huge and every row would be
    // held back as discarded.
    if (m_layout.descartarLinhas < 0)
        m_layout.descartarLinhas = 0;
}

LeitorRegistrosPlanilha::~LeitorRegistrosPlanilha() = default;

qint64 LeitorRegistrosPlanilha::LinhasLidas() const
{
    // Counts by the sheet's row number, with skipped rows and those waiting in the queue included,
    // so it can be ahead of the entry last given.
    return m_lidas;
}

qint64 LeitorRegistrosPlanilha::TotalLinhas() const
{
    return m_leitor.TotalLinhas();
}

// One row into the queue (rows before the first one read are dropped);
// false at the end of the sheet.
bool LeitorRegistrosPlanilha::LeLinha()
{
    QStringList celulas;
    while (m_leitor.Proxima(celulas)) {
        m_lidas = m_leitor.Linha();
        if (m_leitor.Linha() < m_layout.linhaInicial)
            continue;
        // Spent rows are erased only once they fill half of the queue, so the rows behind them are
        // not shifted at each read. With 10 rows to discard, the first erase comes at 10 spent of
        // 20.
        if (m_filaInicio > 0 && m_filaInicio * 2 >= m_fila.size()) {
            m_fila.erase(m_fila.begin(), m_fila.begin() + qsizetype(m_filaInicio));
            m_filaInicio = 0;
        }
        m_fila.emplace_back(m_leitor.Linha(), std::move(celulas));
        celulas = QStringList();
        return true;
    }
    return false;
}

// Each call gives the entry before the one it has just read. For the rows entry A, split, entry B,
// the first call gives A with its split, the second gives B at the end of the sheet and the third
// gives nothing.
std::optional<RegistroImportado> LeitorRegistrosPlanilha::Proximo()
{
    for (;;) {
        // The queue holds the rows read ahead; a row is given out only while
        // more than descartarLinhas rows follow it.
        while (!m_fim && m_fila.size() - m_filaInicio <= size_t(m_layout.descartarLinhas))
            if (!LeLinha())
                m_fim = true;
        // Reached only at the end of the sheet: the rows still queued are the discarded ones. With
        // 5 rows and 2 to discard, row 3 goes out while 4 and 5 wait, and those two stay here.
        if (m_fila.size() - m_filaInicio <= size_t(m_layout.descartarLinhas)) {
            std::optional<RegistroImportado> r = std::move(m_pendente);
            // Moving from an optional leaves it engaged; without the reset, later calls would give
            // an emptied entry instead of the end.
            m_pendente.reset();
            return r;
        }
        auto [numero, celulas] = std::move(m_fila[m_filaInicio]);
        // The spent slot stays in the queue until LeLinha erases it.
        m_fila[m_filaInicio] = {};
        ++m_filaInicio;

        RegistroImportado registro;
        registro.linha = numero;
        RateioImportado rateio;
        rateio.linha = numero;
        bool temCampo = false, temRateio = false;
        const qsizetype n = std::min<qsizetype>(celulas.size(), C_COLUNAS_PLANILHA);
        for (qsizetype i = 0; i < n; ++i) {
            const int opcao = m_layout.colunas[size_t(i)];
            if (opcao <= opNenhum || opcao >= opQuantidade)
                continue;
            QString &texto = celulas[i];
            // Skipping empty cells matters when two columns share an option: the later filled one
            // wins, and an empty one does not wipe the text before it.
            if (texto.isEmpty())
                continue;
            switch (opcao) {
            // Does not set temRateio: the identifier is judged by itself after the loop.
            case opIdentificadorCC: rateio.identificador = std::move(texto); break;
            case opCentroCusto: rateio.centro = std::move(texto); temRateio = true; break;
            case opRateio: rateio.rateio = std::move(texto); temRateio = true; break;
            case opValorRateio: rateio.valor = std::move(texto); temRateio = true; break;
            default:
                if (QString *campo = PlanilhaImp_Campo(registro, opcao)) {
                    // Blanks are stored but do not count as content, so a row whose fields hold
                    // only blanks is still skipped.
                    if (!PlanilhaImp_Vazio(texto))
                        temCampo = true;
                    *campo = std::move(texto);
                }
            }
        }

        // The identifier outranks the other columns: entry fields filled in the same row are
        // dropped with registro.
        if (!PlanilhaImp_Vazio(rateio.identificador)) {
            // A split row of the entry before it.
            if (!m_pendente)
                throw EImportacao::Na(numero, QString(),
                                      QStringLiteral("linha de centro de custo sem um lançamento antes dela."));
            m_pendente->rateios.push_back(std::move(rateio));
            continue;
        }
        // The held entry is left alone, so split rows after a blank row still join it.
        if (!temCampo && !temRateio)
            continue;   // a blank row
        if (temRateio)
            registro.rateios.push_back(std::move(rateio));
        // The held entry is taken out before the new one replaces it. For the first entry there is
        // none, and the loop goes on to look for its splits.
        std::optional<RegistroImportado> anterior = std::move(m_pendente);
        m_pendente = std::move(registro);
        if (anterior)
            return anterior;
    }
}

} // namespace zorv
