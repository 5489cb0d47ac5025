/*
 * Fills the standard lookup form with the automatic entries of a single company. SetDAOFactory
 * takes the company from the master of the edit that opened the form, loads the rows and names the
 * column whose value goes back to that edit. FormCreate then lays out the columns, and
 * grGridMostraDado replaces two stored codes with words as cells are shown. Each override, apart
 * from SetDAOFactory, calls the base version first and then adds to its result.
 */
#include "entries/uConsultaLancamentoAutomatico.h"

#include "entries/LancamentoAutomatico.h"
#include "entries/TZORV_EMP_TLAN_AUTOMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"

namespace zorv {

namespace {

const QString kConsultaLancAutoMoeda = QStringLiteral("#,##0.00");

} // namespace

TfrConsultaLancamentoAutomatico::TfrConsultaLancamentoAutomatico(QWidget *parent) : TfrConsulta_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frConsultaLancamentoAutomatico"));
    setWindowTitle(QStringLiteral("Consulta de lançamentos automáticos"));
    resize(1000, 460);
}

TfrConsultaLancamentoAutomatico::~TfrConsultaLancamentoAutomatico() = default;

TDAOFactory *TfrConsultaLancamentoAutomatico::SetDAOFactory()
{
    auto *mgr = TZORV_EMP_TLAN_AUTOMGR::CreateMgr(this, false);
    // The key edit's master is the company edit.
    FEmpresa = 0;
    // qobject_cast gives null for a missing parent as well as for one of another class, so in both
    // cases FEmpresa stays 0 and the query below still runs, for company 0.
    if (auto *edit = qobject_cast<TEdit_Codigo_Search_QZM *>(parent()))
        if (TEdit_Codigo_Search_QZM *empresa = edit->EditMaster())
            FEmpresa = empresa->ValorInteger();
    // Selected here, before the base would open the whole table: the list
    // never holds another company's rows, not even for a moment.
    mgr->SelectConsulta(FEmpresa);
    // The key alone is enough to hand back, because the company is already held by the edit's
    // master.
    SetCampoRetorno(QStringLiteral("BDCHAVE"));
    return mgr;
}

void TfrConsultaLancamentoAutomatico::FormCreate()
{
    TfrConsulta_Padrao_QZM::FormCreate();
    // The order of this table is the order of the columns on screen. The moeda flag marks the two
    // amounts that get the money format.
    const struct {
        const char *campo;
        const char *titulo;
        int largura;
        bool moeda;
    } colunas[] = {
        {"BDCODEMP", "Empresa", -1, false},
        {"BDCHAVE", "Chave", -1, false},
        {"BDTIPO", "Tipo", 110, false},
        {"BDOPERACAO", "Operação", 110, false},
        {"BDDESCRICAO", "Descrição", 220, false},
        {"BDDATAPROV", "Data provisão", -1, false},
        {"BDDEBITOPROV", "Débito provisão", -1, false},
        {"BDCODTERDPROV", "Participante Débito Provisão", -1, false},
        {"BDCREDITOPROV", "Crédito Provisão", -1, false},
        {"BDCODTERCPROV", "Participante Crédito Provisão", -1, false},
        {"BDCODTPHIPROV", "Histórico provisão", -1, false},
        {"BDCOMPLPROV", "Complemento provisão", 220, false},
        {"BDVALORPROV", "Valor provisão", -1, true},
        {"BDCONTABILIZACAOPROV", "Contabilização provisão", -1, false},
        {"BDGLUVOPROV", "Gluvo Provisão", -1, false},
        {"BDDEBITOPAR", "Débito Parcela", -1, false},
        {"BDCODTERDPAR", "Participante Débito Parcela", -1, false},
        {"BDCREDITOPAR", "Crédito Parcela", -1, false},
        {"BDCODTERCPAR", "Participante Crédito Parcela", -1, false},
        {"BDCODTPHIPAR", "Histórico Parcela", -1, false},
        {"BDCOMPLPAR", "Complemento Parcela", 220, false},
        {"BDCONTABILIZACAOPAR", "Contabilização Parcela", -1, false},
        {"BDDATAPAR", "Data Parcela", -1, false},
        {"BDQTDPAR", "Quantidade de Parcelas", -1, false},
        {"BDVALORPAR", "Valor da Parcela", -1, true},
        {"BDGLUVOPAR", "Gluvo Parcela", -1, false},
    };
    for (const auto &c : colunas) {
        // Kind and operation read as words: left aligned like the texts.
        const bool palavra = qstrcmp(c.campo, "BDTIPO") == 0 || qstrcmp(c.campo, "BDOPERACAO") == 0;
        // Titles carry accents and are decoded as UTF-8; field names are plain ASCII, so Latin-1
        // is enough. The empty Qt::Alignment() asks for no particular side.
        grGrid->AddColuna(QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo), c.largura,
                          palavra ? Qt::AlignLeft : Qt::Alignment());
        // The format goes to the last column, so it must be set before the next AddColuna. In a
        // grid that starts empty, BDVALORPROV is the 13th column: ColunaCount() is 13 and index 12
        // gets the format.
        if (c.moeda)
            grGrid->SetColunaFormato(grGrid->ColunaCount() - 1, kConsultaLancAutoMoeda);
    }
}

void TfrConsultaLancamentoAutomatico::grGridMostraDado(const TCampoGrid &campo, bool focado, const QRect &rect,
                                                       TCanvasGrid &canvas, const TColunaGrid &coluna, QString &texto)
{
    TfrConsulta_Padrao_QZM::grGridMostraDado(campo, focado, rect, canvas, coluna, texto);
    // A null kind or operation keeps what the base wrote; without this return it would be compared
    // as a number below and be given a word.
    if (!campo.Valido() || campo.IsNull())
        return;
    const QString nome = coluna.FieldName.toUpper();
    // Only one constant is tested per column, so a kind other than tlaParcelamento reads
    // "Apropriação" and an operation other than olaRecebimento reads "Pagamento". A new code needs
    // its own branch here.
    if (nome == QLatin1String("BDTIPO"))
        texto = campo.AsInteger() == tlaParcelamento ? QStringLiteral("Parcelamento") : QStringLiteral("Apropriação");
    else if (nome == QLatin1String("BDOPERACAO"))
        texto = campo.AsInteger() == olaRecebimento ? QStringLiteral("Recebimento") : QStringLiteral("Pagamento");
}

void TfrConsultaLancamentoAutomatico::FormShow()
{
    TfrConsulta_Padrao_QZM::FormShow();
    // Done after the base has shown the form, so its own handling of the buttons cannot come later
    // and undo this. Hiding affects the buttons only; PodeDeletarRegistro separately answers that
    // rows may not be deleted.
    spExcluir->hide();
    spExcluirTodos->hide();
}

void uConsultaLancamentoAutomatico_Initialization()
{
    RegisterClass<TfrConsultaLancamentoAutomatico>(QStringLiteral("TfrConsultaLancamentoAutomatico"));
}

void uConsultaLancamentoAutomatico_Finalization() { UnRegisterClass(QStringLiteral("TfrConsultaLancamentoAutomatico")); }

} // namespace zorv
